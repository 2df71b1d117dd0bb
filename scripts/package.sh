#!/usr/bin/env bash
# Builds the Debian packages of the client and of the demo world into build-package/:
#   scripts/package.sh
#   sudo apt install ./build-package/galvor-client_*.deb   (as root: without sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR="${GALVOR_PACKAGE_DIR:-build-package}"
# Debian's own build flags: fortified, hardened and bound at load time, without build paths.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DGALVOR_BUILD_TESTS=OFF -DGALVOR_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target galvor-client galvor-emulator galvor_icons \
    galvor-client_docs galvor-emulator_docs
(cd "$BUILD_DIR" && cpack -G DEB)
ls -1 "$BUILD_DIR"/galvor-*.deb
