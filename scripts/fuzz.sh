#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
# Each target starts from the seed files under fuzz/corpus/<target> and keeps what it finds in
# $FUZZ_BUILD_DIR/corpus/<target> (default build-fuzz in the checkout); a crash, an input that takes longer
# than 1 s or one that needs more than 2 GB leaves its input in $FUZZ_BUILD_DIR/artifacts/. Every reader must
# finish any input of up to 64 KB far sooner than that, so a slow input is a fault like a crash.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_preset fuzz_midimap fuzz_state fuzz_package fuzz_user_data fuzz_gui)

FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT_DIR/build-fuzz}"
bash "$ROOT_DIR/scripts/install-deps.sh"
cmake -S "$ROOT_DIR/fuzz" -B "$FUZZ_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build "$FUZZ_BUILD_DIR" -j"$(jobs)" --target "${targets[@]}"

mkdir -p "$FUZZ_BUILD_DIR/artifacts"
status=0
for target in "${targets[@]}"; do
    corpus="$FUZZ_BUILD_DIR/corpus/$target"
    mkdir -p "$corpus"
    echo "== $target: ${seconds}s"
    # JUCE keeps some singletons alive until exit; leaks are not what these runs look for.
    # The hostile documents of the tests seed every target: each must stay quick in all of them.
    ASAN_OPTIONS=detect_leaks=0 "$FUZZ_BUILD_DIR/$target" -max_total_time="$seconds" -max_len=65536 \
        -timeout=1 -rss_limit_mb=2048 -artifact_prefix="$FUZZ_BUILD_DIR/artifacts/$target-" -print_final_stats=1 \
        "$corpus" "$ROOT_DIR/fuzz/corpus/$target" "$ROOT_DIR/tests/fixtures/hostile" || status=1
done
exit $status
