# Shared set-up for the build scripts: install what is missing, configure and build into $BUILD_DIR.
set -euo pipefail

ROOT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT_DIR/build}"
BUILD_TYPE="${BUILD_TYPE:-Release}"

# ccache shares compiled objects between checkouts in different folders.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ROOT_DIR")}"
export CCACHE_NOHASHDIR=1

jobs() { nproc 2>/dev/null || echo 2; }

brixolan_build() {
    bash "$ROOT_DIR/scripts/install-deps.sh"
    cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "$@"
    cmake --build "$BUILD_DIR" -j"$(jobs)"
}
