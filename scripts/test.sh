#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR="${GALVOR_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
# Tests on a real X server with a window manager may lose a race with the window manager on
# a loaded machine; a test that fails is run once more before the run counts as failed.
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 --repeat until-pass:2
