#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh makes: its dependencies, that every file is where hosts and
# the program look for it, and, unpacked with dpkg -x, that the VST3 and LV2 load from the unpacked tree and that
# the unpacked program shows its skin and factory presets from /usr/share/brixolan of that tree.
#   check-deb.sh <package.deb | build folder> <brixolan_tests program>
# Given the build folder it makes the package there first, with cpack, as scripts/package.sh does.
set -euo pipefail

package="$1"
tests_program="$2"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "error: $*"
    failed=1
}

if [ -d "$package" ]; then
    (cd "$package" && cpack --config CPackConfig.cmake >"$work/cpack.log" 2>&1) || {
        cat "$work/cpack.log"
        exit 1
    }
    version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$package/CPackConfig.cmake")"
    package="$package/brixolan_${version}_$(dpkg --print-architecture).deb"
fi

depends="$(dpkg-deb --field "$package" Depends)"
echo "Depends: $depends"
for library in libc6 libstdc++6 libfreetype6 libasound2; do
    grep -q "$library" <<<"$depends" || fail "the package does not depend on $library"
done

dpkg -x "$package" "$work/root"
for path in \
    usr/lib/vst3/Brixolan.vst3/Contents/x86_64-linux/Brixolan.so \
    usr/lib/vst3/Brixolan.vst3/Contents/Resources/Presets/Presets.q7rpkg \
    usr/lib/vst3/Brixolan.vst3/Contents/Resources/Skins/1180.q7rskin \
    usr/lib/vst3/Brixolan.vst3/Contents/Resources/Skins/Dark/2360.q7rskin \
    usr/lib/lv2/Brixolan.lv2/libBrixolan.so \
    usr/lib/lv2/Brixolan.lv2/manifest.ttl \
    usr/lib/lv2/Brixolan.lv2/Resources/Presets/Presets.q7rpkg \
    usr/lib/lv2/Brixolan.lv2/Resources/Skins/Dark/1180.q7rskin \
    usr/bin/brixolan \
    usr/bin/brixolan-render \
    usr/share/brixolan/Presets/Presets.q7rpkg \
    usr/share/brixolan/Skins/1475.q7rskin \
    usr/share/applications/brixolan.desktop; do
    [ -e "$work/root/$path" ] || fail "$path is missing from the package"
done
if [ -f "$(dirname "${BASH_SOURCE[0]}")/../../resources/debian/copyright" ] \
    && [ ! -f "$work/root/usr/share/doc/brixolan/copyright" ]; then
    fail "usr/share/doc/brixolan/copyright is missing from the package"
fi
if dpkg-deb --contents "$package" | grep -q ' \./opt/'; then
    fail "the package puts files under /opt"
fi
if command -v file >/dev/null 2>&1 && file -L "$work/root/usr/bin/brixolan" | grep -q 'not stripped'; then
    fail "the programs are not stripped"
fi

# The LV2 bundle as lilv reads it from the unpacked tree.
if ! LV2_PATH="$work/root/usr/lib/lv2" lv2info "http://q7rgroup.com/plugins/brixolan" >/dev/null 2>&1; then
    fail "lv2info does not find the plug-in in the unpacked tree"
fi

BRIXOLAN_UNPACKED_PACKAGE="$work/root" "$tests_program" \
    --gtest_filter='InstalledContent.ThePluginsOfTheUnpackedPackageLoadAndProcess' || fail "the plug-ins did not load"

# The unpacked program, started with an empty home folder, finds its content in the tree's /usr/share/brixolan.
machine_folder_optional=1
source "$(dirname "${BASH_SOURCE[0]}")/without-machine-folder.sh"
if [ "$machine_folder_hidden" -eq 1 ] && command -v xvfb-run >/dev/null 2>&1; then
    mkdir "$work/home"
    report="$(cd / && without_machine_folder env HOME="$work/home" timeout 120 \
        xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" \
        "$work/root/usr/bin/brixolan" --content-report 2>/dev/null)" || fail "the program failed"
    grep -qxF "skin file: $work/root/usr/share/brixolan/Skins/1180.q7rskin" <<<"$report" \
        || fail "the program did not show its skin from /usr/share/brixolan: $report"
    grep -qxF "factory package: $work/root/usr/share/brixolan/Presets/Presets.q7rpkg" <<<"$report" \
        || fail "the program did not list its factory presets from /usr/share/brixolan"
fi

[ "$failed" -eq 0 ] && echo "The package is complete and its plug-ins and program load."
exit "$failed"
