#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest.
# Exits non-zero when any test fails.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

brixolan_build
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(jobs)" "$@"
