#!/usr/bin/env bash
# Builds one fuzz target with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ and runs it for the given seconds on a copy of its saved corpus.
# Usage: scripts/fuzz.sh NAME SECONDS [extra libFuzzer options]
# New inputs go to build-fuzz/work/NAME/, crashes to build-fuzz/artifacts/NAME/, the output
# to build-fuzz/logs/NAME.log; the saved corpus fuzz/corpus/NAME/ is only read. Exits
# non-zero when the target crashes, hangs or runs out of memory.
# Environment: GALVOR_FUZZ_DIR (build folder), GALVOR_JOBS (build jobs, at most 8 by default).
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 NAME SECONDS [libFuzzer options]" >&2
    exit 2
fi
NAME="$1"
SECONDS_TO_RUN="$2"
shift 2
cd "$(dirname "$0")/.."
if [ ! -f "fuzz/fuzz_${NAME}.cpp" ]; then
    echo "no fuzz target fuzz/fuzz_${NAME}.cpp" >&2
    exit 2
fi

scripts/install-deps.sh
missing=()
for p in clang-14 libclang-rt-14-dev; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then
        SUDO="sudo"
    fi
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

BUILD_DIR="${GALVOR_FUZZ_DIR:-build-fuzz}"
JOBS="${GALVOR_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}"
# Assertions stay on (Qt's and the standard library's), so an index out of range stops the run.
SAN_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-omit-frame-pointer -fno-sanitize-recover=all"
mkdir -p "$BUILD_DIR"
(
    # Several runs may start together; one of them configures and builds at a time.
    flock 9
    if [ ! -f "$BUILD_DIR/build.ninja" ]; then
        launcher=()
        if command -v ccache >/dev/null 2>&1; then
            launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        fi
        cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
            -DCMAKE_CXX_COMPILER=clang++-14 "${launcher[@]}" \
            -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g -D_GLIBCXX_ASSERTIONS" \
            -DCMAKE_CXX_FLAGS="$SAN_FLAGS" \
            -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
            -DGALVOR_FUZZ=ON -DGALVOR_BUILD_TESTS=OFF -DGALVOR_BUILD_BENCH=OFF
    fi
    cmake --build "$BUILD_DIR" --parallel "$JOBS" --target "fuzz_${NAME}"
) 9>"$BUILD_DIR/.lock"

WORK="$BUILD_DIR/work/$NAME"
ARTIFACTS="$BUILD_DIR/artifacts/$NAME"
LOG="$BUILD_DIR/logs/$NAME.log"
mkdir -p "$WORK" "$ARTIFACTS" "$(dirname "$LOG")"
if [ -d "fuzz/corpus/$NAME" ]; then
    cp -n "fuzz/corpus/$NAME"/* "$WORK"/ 2>/dev/null || true
fi

export QT_QPA_PLATFORM=offscreen
# The targets write their scratch files for every input, and the data file writer syncs each
# one to disk; a RAM disk keeps that from setting the pace.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0"
target_options=()
if [ "$NAME" = settings ]; then
    # Qt keeps each settings file it has read in a bounded cache, so every input looks as if it
    # kept memory, and the leak check after each input would scan the heap every time. Leaks
    # are still checked when the run ends.
    target_options=(-detect_leaks=0)
fi
# One process, bounded time per input and memory, so a slow or greedy input is a finding.
"$BUILD_DIR/bin/fuzz_${NAME}" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$ARTIFACTS/" "${target_options[@]}" \
    "$@" "$WORK" 2>&1 |
    tee "$LOG"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
    echo "fuzz_${NAME} failed (exit $status); inputs in $ARTIFACTS/" >&2
fi
exit "$status"
