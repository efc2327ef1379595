#!/usr/bin/env bash
# Builds the Debian package brixolan_<version>_amd64.deb into the build folder: the VST3 in /usr/lib/vst3 and the
# LV2 in /usr/lib/lv2 (each carrying its skins and factory presets), the Standalone program (as "brixolan") and
# brixolan-render in /usr/bin with the program's content in /usr/share/brixolan, and a desktop entry. The library
# dependencies come from dpkg-shlibdeps.
#   scripts/package.sh          prints the path of the package it made
# Install it with "apt install ./build/brixolan_<version>_amd64.deb"; remove it with "dpkg -r brixolan".
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

bash "$ROOT_DIR/scripts/install-deps.sh"
for tool in dpkg-shlibdeps dpkg-deb; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "error: $tool is missing: install dpkg-dev" >&2
        exit 1
    fi
done

cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
cmake --build "$BUILD_DIR" -j"$(jobs)" \
    --target Brixolan_VST3 Brixolan_LV2 Brixolan_Standalone brixolan-render brixolan_bundle_content

cd "$BUILD_DIR"
cpack --config CPackConfig.cmake >/dev/null
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' CPackConfig.cmake)"
package="$BUILD_DIR/brixolan_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$package" ]; then
    echo "error: cpack did not write $package" >&2
    exit 1
fi
echo "$package"
