#!/usr/bin/env bash
# Builds the editor tests with the thread sanitizer and runs them: the editor, its timers, the skin loader,
# host automation and the audio thread with MIDI controllers all at once.
#   scripts/tsan.sh [gtest filter, default: every editor test]
# Uses its own build folder ($TSAN_BUILD_DIR, default build-tsan in the checkout) and only the test program;
# the skins come from the plain build ($BUILD_DIR), whose signing key the sanitizer build shares. Any data
# race makes the run fail; the reports are kept in $TSAN_BUILD_DIR/tsan.log.*
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

filter="${1:-*}"
TSAN_BUILD_DIR="${TSAN_BUILD_DIR:-$ROOT_DIR/build-tsan}"

bash "$ROOT_DIR/scripts/install-deps.sh"

# The plain build makes and signs the skins.
cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
cmake --build "$BUILD_DIR" --target brixolan_skins brixolan_factory_presets -j"$(jobs)"

flags="-fsanitize=thread -g -O1 -fno-omit-frame-pointer"
cmake -S "$ROOT_DIR" -B "$TSAN_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" \
    -DBRIXOLAN_BUILD_BENCH=OFF -DBRIXOLAN_THREAD_TESTS=ON \
    -DBRIXOLAN_SIGNING_KEY="$BUILD_DIR/signing/brixolan-development-key.pem" \
    -DBRIXOLAN_SANITIZER_PACKAGES_DIR="$BUILD_DIR/packages" >/dev/null
cmake --build "$TSAN_BUILD_DIR" --target brixolan_thread_tests -j"$(jobs)"

rm -f "$TSAN_BUILD_DIR"/tsan.log.*
# Every report is collected (the run goes on after a race) and any report fails the run; second_deadlock_stack
# names both lock orders of a potential deadlock.
status=0
TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 log_path=$TSAN_BUILD_DIR/tsan.log ${TSAN_OPTIONS:-}" \
    "$TSAN_BUILD_DIR/tests/brixolan_thread_tests" --gtest_filter="$filter" || status=$?

if compgen -G "$TSAN_BUILD_DIR/tsan.log.*" >/dev/null; then
    cat "$TSAN_BUILD_DIR"/tsan.log.*
    status=1
fi

exit $status
