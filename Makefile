# make        installs missing packages, builds both builds, shows the library working
# make check  runs every test of both builds: natively with sanitizers, and under Wine
JOBS ?= $(shell nproc)
WINE := tools/with-wine.sh build/win32

.PHONY: all deps linux win32 linux-asan demo check check-linux check-win32 clean

all: deps linux win32 demo

deps:
	@sh tools/install-deps.sh

linux win32 linux-asan: deps
	cmake --preset $@ >/dev/null
	cmake --build --preset $@ -j $(JOBS)

demo: linux win32
	@echo "--- Linux build:"
	build/linux/bin/morvex_demo
	@echo "--- Windows build, under Wine:"
	$(WINE) wine build/win32/bin/morvex_demo.exe

check: check-linux check-win32

check-linux: linux-asan
	ctest --preset linux-asan -j $(JOBS)

check-win32: win32
	$(WINE) ctest --preset win32 -j $(JOBS)

clean:
	rm -rf build
