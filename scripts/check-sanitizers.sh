#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole test suite under them. Exits non-zero on any failure or
# sanitizer report. Only Qt's and the system libraries' own leaks are suppressed
# (scripts/lsan.supp); a report about our code fails the run.
# Environment: GALVOR_ASAN_DIR (build folder), GALVOR_JOBS (build jobs, at most 8 by default),
# extra arguments go to ctest (e.g. -R Fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
scripts/install-deps.sh

BUILD_DIR="${GALVOR_ASAN_DIR:-build-asan}"
JOBS="${GALVOR_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}"
SAN_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    launcher=()
    if command -v ccache >/dev/null 2>&1; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=g++ "${launcher[@]}" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
        -DCMAKE_CXX_FLAGS="$SAN_FLAGS" \
        -DCMAKE_EXE_LINKER_FLAGS="$SAN_FLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$SAN_FLAGS" \
        -DGALVOR_BUILD_BENCH=OFF
fi
cmake --build "$BUILD_DIR" --parallel "$JOBS"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"

cd "$BUILD_DIR"
if [ $# -gt 0 ]; then
    exec ctest --output-on-failure --parallel "$JOBS" --timeout 600 "$@"
fi
# The browser engine's own code frees some of its objects through a base of another size: the
# tests that run the engine in their own process are checked with that one check off, every
# other test with all of them on.
ENGINE_TESTS='BrowserSectionTest|the_browser_engine_starts'
status=0
ctest --output-on-failure --parallel "$JOBS" --timeout 600 -E "$ENGINE_TESTS" || status=1
ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0" \
    ctest --output-on-failure --parallel "$JOBS" --timeout 600 -R "$ENGINE_TESTS" || status=1
exit $status
