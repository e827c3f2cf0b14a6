# make        installs missing packages, builds the Linux library and the 32-bit DLL, shows the library working
# make check  runs every test of every build: natively with sanitizers, the DLLs under Wine,
#             the i386 library natively, the armhf, arm64, ppc64el, riscv64 and s390x
#             libraries under qemu-user, holds the Linux library's ABI against
#             abi/, lints the manual pages, builds programs against the packages, builds
#             the packages a second time to compare them, and runs make analyze
# make abi-baseline  writes abi/ anew from the Linux library, for an ABI change that is meant
# make package  the Debian packages (build/linux/packages) and the Windows zips
#             (build/win32/packages, build/win64/packages)
# make fuzz   runs each fuzz program for FUZZ_RUNS executions (10 million), or
#             FUZZ_SECONDS (1800) where that ends sooner
# make coverage  runs the native suite on a build that counts, prints line and
#             branch coverage per file of src/
# make coverage-win32  the same for the 32-bit DLL, its suite under Wine
# make mutate runs the native suite on seeded mutants of src/, prints the
#             score per file and the mutants that survive
# make analyze  runs gcc -fanalyzer, clang-tidy and cppcheck over src/ and cli/
#             of the Linux and Windows builds; any finding fails
# make bench  builds the benchmarks in release mode, runs them and prints a table
#             (make bench BIG=1 adds the 1 GiB cases)
JOBS ?= $(shell nproc)
# Each Wine target has a Wine prefix (and so a wineserver) of its own, named
# for the target, so that Wine targets run side by side under make -j.
WINE = tools/with-wine.sh build/win32/wine/$@
WINE64 = WINEARCH=win64 tools/with-wine.sh build/win64/wine/$@
# The checks that are not ctest's (whose presets set the timeout of each
# test) fail after this many seconds instead of hanging.
CHECK_TIMEOUT := 900
# ctest, and after it the tests that skipped, each with its reason.
SUITE = python3 tools/run_suite.py
FUZZ_RUNS ?= 10000000
FUZZ_SECONDS ?= 1800
FUZZ_JOBS ?= 4
# The Linux library's builds for other processors than this machine's.
LINUX_OTHER := linux-i386 linux-armhf linux-arm64 linux-ppc64el linux-riscv64 linux-s390x

.PHONY: all deps linux win32 win64 linux-asan linux-tsan linux-i386 linux-armhf linux-arm64 linux-ppc64el linux-riscv64 linux-s390x fuzzers demo package check check-linux check-win32 check-win64 check-linux-i386 check-linux-armhf check-linux-arm64 check-linux-ppc64el check-linux-riscv64 check-linux-s390x check-fuzz check-differential check-differential-win64 check-tsan check-release check-abi abi-baseline check-man check-packages check-reproducible analyze package-linux-i386 package-linux-armhf package-linux-ppc64el package-linux-riscv64 fuzz bench coverage mutate clean

all: deps linux win32 demo

deps:
	@sh tools/install-deps.sh

linux win32 win64 linux-asan linux-tsan $(LINUX_OTHER): deps
	cmake --preset $@ >/dev/null
	cmake --build --preset $@ -j $(JOBS)

demo: linux win32
	@echo "--- Linux build:"
	@sh tools/demo.sh build/linux/bin/morvex
	@echo "--- Windows build, under Wine:"
	@$(WINE) sh tools/demo.sh build/win32/bin/morvex.exe wine

package: deps win32 win64
	sh tools/build-debs.sh build/debian build/linux/packages $(JOBS)
	rm -rf build/win32/packages build/win64/packages
	cpack --config build/win32/CPackConfig.cmake >/dev/null
	cpack --config build/win64/CPackConfig.cmake >/dev/null
	@ls build/linux/packages/* build/win32/packages/*.zip build/win64/packages/*.zip

check: check-linux check-win32 check-win64 $(addprefix check-,$(LINUX_OTHER)) check-release check-tsan check-differential check-differential-win64 check-fuzz check-abi check-man check-packages check-reproducible analyze

check-linux: linux-asan
	$(SUITE) --preset linux-asan -j $(JOBS)

check-win32: win32
	$(WINE) $(SUITE) --preset win32 -j $(JOBS)

check-win64: win64
	$(WINE64) $(SUITE) --preset win64 -j $(JOBS)

# The Linux library of other processors, cross-built and run under qemu-user
# (without sanitizers, which qemu-user does not carry), or natively for
# i386: the suite, and the answers compared with those of this machine's
# build. RUN_linux-... is the command that runs a program of the build.
RUN_linux-i386 :=
RUN_linux-armhf := qemu-arm -L /usr/arm-linux-gnueabihf
RUN_linux-arm64 := qemu-aarch64 -L /usr/aarch64-linux-gnu
RUN_linux-ppc64el := qemu-ppc64le -L /usr/powerpc64le-linux-gnu
RUN_linux-riscv64 := qemu-riscv64 -L /usr/riscv64-linux-gnu
RUN_linux-s390x := qemu-s390x -L /usr/s390x-linux-gnu
$(addprefix check-,$(LINUX_OTHER)): check-%: % linux-asan
	$(SUITE) --preset $* -j $(JOBS)
	MORVEX_RUNNER="$(RUN_$*)" timeout $(CHECK_TIMEOUT) \
	    sh tests/differential/compare.sh build/linux-asan build/$*

# The shipped Linux library's own hardening, not only the sanitizer build's,
# and the static library's exports.
check-release: linux
	$(SUITE) --preset linux -R '^(shared|static)_library'

# The interface of libmorvex.so.1 against the baseline in abi/; after a
# change to it that is meant, abi-baseline writes the baseline anew.
check-abi: linux
	sh tools/abi.sh check build/linux/bin/libmorvex.so.1

abi-baseline: linux
	sh tools/abi.sh update build/linux/bin/libmorvex.so.1

# The manual pages as mandoc reads them: no warning for the pages made from
# docs/reference.md, no error for help2man's morvex(1), whose month-and-year
# date mandoc warns of.
check-man: linux
	mandoc -Tlint -W warning build/linux/man/man3/*.3
	mandoc -Tlint -W error build/linux/man/man1/morvex.1

check-tsan: linux-tsan
	TSAN_OPTIONS="suppressions=$(CURDIR)/tests/tsan.supp" $(SUITE) --preset linux-tsan -j $(JOBS) -R '^Concurrency\.'

check-differential: linux-asan win32
	$(WINE) timeout $(CHECK_TIMEOUT) sh tests/differential/compare.sh build/linux-asan build/win32

check-differential-win64: linux-asan win64
	$(WINE64) timeout $(CHECK_TIMEOUT) sh tests/differential/compare.sh build/linux-asan build/win64

fuzzers: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

fuzz: fuzzers
	sh fuzz/run.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_RUNS)

check-fuzz: fuzzers
	sh fuzz/run.sh build/fuzz 10 $(FUZZ_JOBS)

# The static analyzers over the shipped code (tools/analyze.sh, .clang-tidy).
analyze: deps
	bash tools/analyze.sh $(JOBS)

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	cmake --preset bench-win32 >/dev/null
	cmake --build --preset bench-win32 -j $(JOBS)
	MORVEX_BENCH_BIG=$(BIG) sh bench/run.sh build/bench build/bench-win32

# The Debian packages of the other release architectures, cross-built into
# build/linux-ARCH/packages.
DEB_OTHER := i386 armhf ppc64el riscv64
$(addprefix package-linux-,$(DEB_OTHER)): package-linux-%: deps
	sh tools/build-debs.sh build/debian-$* build/linux-$*/packages $(JOBS) $*

# Programs built outside the tree against the packages, as their users
# build them; the other architectures' packages beside this machine's.
check-packages: package linux $(addprefix package-linux-,$(DEB_OTHER))
	timeout $(CHECK_TIMEOUT) bash tests/consumers/check_multiarch.sh build/linux/packages \
	    $(addprefix build/linux-,$(addsuffix /packages,$(DEB_OTHER)))
	timeout $(CHECK_TIMEOUT) bash tests/consumers/check_deb.sh build/linux/packages
	timeout $(CHECK_TIMEOUT) bash tests/consumers/check_install.sh build/linux
	$(WINE) timeout $(CHECK_TIMEOUT) bash tests/consumers/check_zip.sh build/win32/packages win32
	$(WINE64) timeout $(CHECK_TIMEOUT) bash tests/consumers/check_zip.sh build/win64/packages win64

# A second build of the packages, at another path and time and in another
# time zone, umask and locale, gives the same bytes as `make package`.
check-reproducible: package
	timeout $(CHECK_TIMEOUT) sh tests/reproducible/check.sh build/reproducible $(JOBS)

# The shipped library's hardening is checked on its own build, not on this
# unoptimised one.
coverage: deps
	cmake --preset coverage >/dev/null
	cmake --build --preset coverage -j $(JOBS)
	find build/coverage -name '*.gcda' -delete
	ctest --preset coverage -j $(JOBS) -E '^shared_library'
	python3 tools/coverage.py build/coverage

# The DLL's import check fails by design here: the counting runtime the
# build links in imports more of msvcrt.dll and the kernel.
.PHONY: coverage-win32
coverage-win32: deps
	cmake --preset win32-coverage >/dev/null
	cmake --build --preset win32-coverage -j $(JOBS)
	find build/win32-coverage -name '*.gcda' -delete
	$(WINE) ctest --preset win32-coverage -j $(JOBS) -E '^dll_imports_and_pe_flags$$'
	python3 tools/coverage.py build/win32-coverage i686-w64-mingw32-gcov-posix

# Root, for the mount namespace that keeps the mutants' writes in the build tree.
mutate: deps
	python3 tools/mutate.py

clean:
	rm -rf build
