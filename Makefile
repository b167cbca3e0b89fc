# The newcomer's commands. Each one first installs the Debian packages that are missing.
#   make build   both builds: native (build/native) and Windows (build/windows)
#   make test    both builds and every test, native and under Wine
#   make demo    a short session with quelp.exe under Wine against the substitute WSL

PACKAGES := cmake ninja-build g++ googletest libgtest-dev libgmock-dev libtomlplusplus-dev \
            g++-mingw-w64-x86-64 wine wine64

.PHONY: build test demo packages native windows

packages:
	@cmake/install-packages $(PACKAGES)

native: packages
	cmake --preset native
	cmake --build --preset native

windows: packages
	cmake --preset windows
	cmake --build --preset windows

build: native windows

# The Windows unit tests run under Wine first; the native run, which also drives the Windows
# executable end to end, comes last and ends with CTest's summary.
test: build
	ctest --preset windows -j $$(nproc)
	ctest --preset native -j $$(nproc)

demo: packages
	cmake --preset windows
	cmake --build --preset windows --target quelp wslapi
	@cmake/demo build/windows
