# The newcomer's commands. Each one first installs, at once, the Debian packages that it needs
# and that are missing.
#   make build    the builds: native (build/native), Windows (build/windows: quelp.exe in the
#                 win32 thread model) and the Windows unit tests (build/windows-tests, in the
#                 posix thread model that GoogleTest needs)
#   make test     the builds and every test, native and under Wine
#   make demo     a short session with quelp.exe under Wine against the substitute WSL
#   make fuzz     the fuzzers, FUZZ_SECONDS seconds each (default 60)
#   make bench    size and speed, each measured against an empty program in the same run, and
#                 written into the README
#   make lint     clang-format, clang-tidy and shellcheck over the sources and scripts, and the
#                 CI workflows against their schema, their pins, their Windows jobs, their
#                 permissions, and a parse of their PowerShell (with its C# compiled)
#   make release  build/release: the zip, quelp.exe, the bill of materials and SHA256SUMS, from
#                 committed sources (RELEASE_ALLOW_DIRTY=1 takes them as they are); signed when
#                 SIGN_PKCS12 and SIGN_PASSWORD_FILE are given (SIGN_TIMESTAMP_URL adds a time
#                 stamp), with winget and Scoop manifests when RELEASE_URL is given (see
#                 scripts/release)

# The Debian packages that each command needs, all of them installed before it builds anything,
# so that a user without sudo meets one stop that names one line to run as root. A command not
# named here needs those of the builds; `make test lint` installs the packages of both.
build_packages := cmake ninja-build g++ googletest libgtest-dev libgmock-dev libtomlplusplus-dev \
                  g++-mingw-w64-x86-64-win32 g++-mingw-w64-x86-64-posix wine wine64 valgrind
release_packages := $(build_packages) zip osslsigncode openssl
# The release tests also unpack the zip, read the manifests back with a YAML parser and check the
# bill of materials' licences against SPDX's lists. The benchmark's retry is tested under
# hyperfine. The workflow checks' tests run them as make lint does (see lint_packages).
test_packages := $(release_packages) unzip python3-yaml node-spdx-license-ids \
                 node-spdx-exceptions hyperfine mono-mcs $(if $(shell command -v npm),,npm)
bench_packages := $(build_packages) hyperfine strace
# libstdc++ 12 offers std::expected only to compilers newer than Debian's default clang 14.
fuzz_packages := $(build_packages) clang-19 libclang-rt-19-dev
# The workflow check reads the workflows with a YAML parser, compiles their PowerShell's C# with
# mono-mcs, and installs its validator and PowerShell parser with npm: Debian's, where the machine
# has no npm of its own (a Node.js from elsewhere brings one, and Debian's npm conflicts with it).
lint_packages := $(build_packages) clang-tidy-19 clang-format shellcheck python3-yaml mono-mcs \
                 $(if $(shell command -v npm),,npm)

goals := $(or $(MAKECMDGOALS),packages)
goal_packages := $(sort $(foreach goal,$(goals),$(or $($(goal)_packages),$(build_packages))))

FUZZ_SECONDS ?= 60

.PHONY: build test demo fuzz bench release lint packages native native-asan windows \
        windows-tests

packages:
	@scripts/install-packages $(goal_packages)

native: packages
	cmake --preset native
	cmake --build --preset native

native-asan: packages
	cmake --preset native-asan
	cmake --build --preset native-asan

windows: packages
	cmake --preset windows
	cmake --build --preset windows

windows-tests: packages
	cmake --preset windows-tests
	cmake --build --preset windows-tests

# The Wine prefix of the Windows unit tests, and the template that it is copied from, are made
# before CTest lists those tests under Wine, which it does within a time limit.
build: native windows windows-tests
	cmake --build --preset windows-tests --target wine_prefix

# The Windows unit tests run under Wine first, and the import check of quelp.exe, then the native
# tests with the sanitizers (the Wine runs once are enough). The native run, which also drives the
# Windows executable end to end and runs every native process under valgrind, comes last and ends
# with CTest's summary.
test: build native-asan
	ctest --preset windows-tests -j $$(nproc)
	ctest --preset windows
	ctest --preset native-asan -j $$(nproc) -E '^(e2e[.]wine|wine|release|bench|readme)[.]'
	ctest --preset native -j $$(nproc)

demo: packages
	cmake --preset windows
	cmake --build --preset windows --target quelp wslapi
	@scripts/demo build/windows

fuzz: packages
	cmake --preset fuzz
	cmake --build --preset fuzz --target parser_fuzzer report_fuzzer
	tests/fuzz/run build/fuzz $(FUZZ_SECONDS)

bench: build
	bench/scripts/run
	bench/scripts/write-figures

# make passes the variables of its command line (SIGN_PKCS12, SIGN_PASSWORD_FILE,
# SIGN_TIMESTAMP_URL, RELEASE_URL, RELEASE_HOMEPAGE, RELEASE_ALLOW_DIRTY) to scripts/release in its
# environment.
release: packages
	scripts/release

lint: packages
	cmake --preset native
	cmake --preset windows
	scripts/lint build/native build/windows
	scripts/lint-workflows
