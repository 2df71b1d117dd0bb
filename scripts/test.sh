#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR="${GALVOR_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
# Every test waits for what it needs with a deadline: a test that fails has failed, it gets no
# second run.
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
