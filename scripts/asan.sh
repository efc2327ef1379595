#!/usr/bin/env bash
# Builds every GUI test (editor, preset browser, dialogs and menus, skin tree, the monkey test) with the address
# and undefined-behaviour sanitizers and runs them, the monkey for $BRIXOLAN_MONKEY_EVENTS events (default
# 100000). Any report fails the run.
#   scripts/asan.sh [gtest filter, default: every test of the program]
# Uses its own build folder ($ASAN_BUILD_DIR, default build-asan in the checkout) and only the test program; the
# skins and factory presets come from the plain build ($BUILD_DIR), whose signing key the sanitizer build shares.
# The reports are kept in $ASAN_BUILD_DIR/asan.log.*
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

filter="${1:-*}"
ASAN_BUILD_DIR="${ASAN_BUILD_DIR:-$ROOT_DIR/build-asan}"

bash "$ROOT_DIR/scripts/install-deps.sh"

# The plain build makes and signs the skins and the factory presets.
cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
cmake --build "$BUILD_DIR" --target brixolan_skins brixolan_factory_presets -j"$(jobs)"

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -g -O1 -fno-omit-frame-pointer"
cmake -S "$ROOT_DIR" -B "$ASAN_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DBRIXOLAN_BUILD_BENCH=OFF -DBRIXOLAN_GUI_TESTS=ON \
    -DBRIXOLAN_SIGNING_KEY="$BUILD_DIR/signing/brixolan-development-key.pem" \
    -DBRIXOLAN_SANITIZER_PACKAGES_DIR="$BUILD_DIR/packages" >/dev/null
cmake --build "$ASAN_BUILD_DIR" --target brixolan_gui_tests -j"$(jobs)"

rm -f "$ASAN_BUILD_DIR"/asan.log.*
# Leaks are reported by JUCE's own leak detector in the tests; LeakSanitizer would also list the framework's
# deliberate singletons. Every other report ends the run at once and fails it.
start=$(date +%s)
status=0
BRIXOLAN_MONKEY_EVENTS="${BRIXOLAN_MONKEY_EVENTS:-100000}" \
ASAN_OPTIONS="detect_leaks=0 abort_on_error=1 log_path=$ASAN_BUILD_DIR/asan.log ${ASAN_OPTIONS:-}" \
UBSAN_OPTIONS="print_stacktrace=1 log_path=$ASAN_BUILD_DIR/asan.log ${UBSAN_OPTIONS:-}" \
    "$ASAN_BUILD_DIR/tests/brixolan_gui_tests" --gtest_filter="$filter" || status=$?

if compgen -G "$ASAN_BUILD_DIR/asan.log.*" >/dev/null; then
    cat "$ASAN_BUILD_DIR"/asan.log.*
    status=1
fi

echo "GUI tests under the address and undefined-behaviour sanitizers: $(( $(date +%s) - start )) s, exit status $status"
exit $status
