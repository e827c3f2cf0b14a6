# make        installs missing packages, builds both builds, shows the library working
# make check  runs every test of both builds: natively with sanitizers, and under Wine
# make fuzz   runs each fuzz program for FUZZ_SECONDS (60 by default)
# make bench  builds the benchmarks in release mode, runs them and prints a table
#             (make bench BIG=1 adds the 1 GiB cases)
JOBS ?= $(shell nproc)
WINE := tools/with-wine.sh build/win32
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4

.PHONY: all deps linux win32 linux-asan linux-tsan fuzzers demo check check-linux check-win32 check-fuzz check-differential check-tsan check-release fuzz bench clean

all: deps linux win32 demo

deps:
	@sh tools/install-deps.sh

linux win32 linux-asan linux-tsan: deps
	cmake --preset $@ >/dev/null
	cmake --build --preset $@ -j $(JOBS)

demo: linux win32
	@echo "--- Linux build:"
	build/linux/bin/morvex_demo
	@echo "--- Windows build, under Wine:"
	$(WINE) wine build/win32/bin/morvex_demo.exe

check: check-linux check-win32 check-release check-tsan check-differential check-fuzz

check-linux: linux-asan
	ctest --preset linux-asan -j $(JOBS)

check-win32: win32
	$(WINE) ctest --preset win32 -j $(JOBS)

# The shipped Linux library's own hardening, not only the sanitizer build's.
check-release: linux
	ctest --preset linux -R '^shared_library'

check-tsan: linux-tsan
	ctest --preset linux-tsan -j $(JOBS) -R '^Concurrency\.'

check-differential: linux-asan win32
	$(WINE) sh tests/differential/compare.sh build/linux-asan build/win32

fuzzers: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

fuzz: fuzzers
	sh fuzz/run.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

check-fuzz: fuzzers
	sh fuzz/run.sh build/fuzz 10 $(FUZZ_JOBS)

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	MORVEX_BENCH_BIG=$(BIG) sh bench/run.sh build/bench

clean:
	rm -rf build
