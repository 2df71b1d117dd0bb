#!/usr/bin/env bash
# Builds the Debian packages of the client and of the demo world into build-package/:
#   scripts/package.sh
#   apt install ./build-package/galvor-client_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR="${GALVOR_PACKAGE_DIR:-build-package}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DGALVOR_BUILD_TESTS=OFF -DGALVOR_BUILD_BENCH=OFF
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target galvor-client galvor-emulator galvor_icons
(cd "$BUILD_DIR" && cpack -G DEB)
ls -1 "$BUILD_DIR"/galvor-*.deb
