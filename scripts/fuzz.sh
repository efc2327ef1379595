#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang and runs each for a while.
#   scripts/fuzz.sh [seconds per target, default 60] [target names...]
# Corpora are kept in build-fuzz/corpus/<target>; crashes are written to build-fuzz/crashes/.
set -euo pipefail

ROOT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT_DIR/build-fuzz}"
seconds="${1:-60}"
shift || true

bash "$ROOT_DIR/scripts/install-deps.sh"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ROOT_DIR")}" CCACHE_NOHASHDIR=1
CC=clang CXX=clang++ cmake -S "$ROOT_DIR/fuzz" -B "$FUZZ_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$FUZZ_BUILD_DIR" -j"$(nproc 2>/dev/null || echo 2)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(find "$FUZZ_BUILD_DIR" -maxdepth 1 -type f -name '*_fuzzer' -executable -printf '%f\n' | sort)
fi

mkdir -p "$FUZZ_BUILD_DIR/crashes"
status=0
for target in "${targets[@]}"; do
    corpus="$FUZZ_BUILD_DIR/corpus/$target"
    mkdir -p "$corpus"
    seeds="$ROOT_DIR/fuzz/seeds/$target"
    echo "== $target for ${seconds}s"
    if ! "$FUZZ_BUILD_DIR/$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$FUZZ_BUILD_DIR/crashes/$target-" "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ); then
        echo "!! $target found a problem; see $FUZZ_BUILD_DIR/crashes" >&2
        status=1
    fi
done
exit $status
