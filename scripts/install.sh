#!/usr/bin/env bash
# Installs the built Brixolan for the current user, no root needed:
#   VST3       ~/.vst3/Brixolan.vst3            (the bundle carries its skins and factory presets)
#   LV2        ~/.lv2/Brixolan.lv2              (likewise)
#   Standalone ~/.local/bin/brixolan            (its content in ~/.local/share/brixolan, and a desktop entry in
#                                                ~/.local/share/applications/brixolan.desktop)
#   Renderer   ~/.local/bin/brixolan-render
#
#   scripts/install.sh [--system] [--uninstall] [--no-build]
#
# --system installs for every user under /usr/local (lib/vst3, lib/lv2, bin, share) and needs root.
# --uninstall removes exactly what the last install to that place put there (it keeps a list of it).
# --no-build installs what is in the build folder as it is; otherwise the plug-ins are built (or brought up to
# date) first. Running it again replaces an earlier install cleanly.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

system=0
uninstall=0
build=1
for argument in "$@"; do
    case "$argument" in
        --system) system=1 ;;
        --uninstall) uninstall=1 ;;
        --no-build) build=0 ;;
        -h|--help) sed -n '2,15p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "error: unknown option $argument (see --help)" >&2; exit 2 ;;
    esac
done

if [ "$system" -eq 1 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "error: --system installs under /usr/local and needs root (sudo $0 $*)" >&2
        exit 1
    fi
    vst3_dir=/usr/local/lib/vst3
    lv2_dir=/usr/local/lib/lv2
    bin_dir=/usr/local/bin
    share_dir=/usr/local/share
else
    if [ -z "${HOME:-}" ]; then
        echo "error: HOME is not set" >&2
        exit 1
    fi
    vst3_dir="$HOME/.vst3"
    lv2_dir="$HOME/.lv2"
    bin_dir="$HOME/.local/bin"
    share_dir="$HOME/.local/share"
fi

content_dir="$share_dir/brixolan"
desktop_file="$share_dir/applications/brixolan.desktop"
manifest="$content_dir/install-manifest.txt"

# Removes what the manifest lists (each a file or a folder this script put there), then the manifest.
remove_installed() {
    [ -f "$manifest" ] || return 0
    local path
    while IFS= read -r path; do
        [ -n "$path" ] || continue
        if [ -e "$path" ] || [ -L "$path" ]; then
            rm -rf -- "$path"
            echo "  removed $path"
        fi
    done < "$manifest"
    rm -f -- "$manifest"
    rmdir -- "$content_dir" 2>/dev/null || true
}

if [ "$uninstall" -eq 1 ]; then
    if [ ! -f "$manifest" ]; then
        echo "Nothing to remove: no install by this script found ($manifest is missing)."
        exit 0
    fi
    echo "Removing Brixolan:"
    remove_installed
    echo "Done."
    exit 0
fi

artefacts="$BUILD_DIR/Brixolan_artefacts/$BUILD_TYPE"
renderer="$BUILD_DIR/tools/render/brixolan-render"

if [ "$build" -eq 1 ]; then
    bash "$ROOT_DIR/scripts/install-deps.sh"
    cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
    cmake --build "$BUILD_DIR" -j"$(jobs)" \
        --target Brixolan_VST3 Brixolan_LV2 Brixolan_Standalone brixolan-render brixolan_bundle_content
fi

for built in "$artefacts/VST3/Brixolan.vst3/Contents/Resources" "$artefacts/LV2/Brixolan.lv2/Resources" \
             "$artefacts/Standalone/Brixolan" "$artefacts/Standalone/Resources" "$renderer"; do
    if [ ! -e "$built" ]; then
        echo "error: $built is missing: build first (scripts/install.sh without --no-build)" >&2
        exit 1
    fi
done

# Copies a file or folder next to its destination first and then swaps it in, so that a host scanning meanwhile
# never sees half a bundle.
put() {
    local source="$1" destination="$2"
    local staging="$destination.installing.$$"
    mkdir -p -- "$(dirname -- "$destination")"
    rm -rf -- "$staging"
    cp -R -- "$source" "$staging"
    rm -rf -- "$destination"
    mv -- "$staging" "$destination"
    installed+=("$destination")
    echo "  $destination"
}

installed=()
if [ -f "$manifest" ]; then
    echo "Removing the earlier install:"
    remove_installed
fi

echo "Installing Brixolan:"
put "$artefacts/VST3/Brixolan.vst3" "$vst3_dir/Brixolan.vst3"
put "$artefacts/LV2/Brixolan.lv2" "$lv2_dir/Brixolan.lv2"
put "$artefacts/Standalone/Resources" "$content_dir"
put "$artefacts/Standalone/Brixolan" "$bin_dir/brixolan"
put "$renderer" "$bin_dir/brixolan-render"

mkdir -p -- "$(dirname -- "$desktop_file")"
sed "s|^Exec=.*|Exec=$bin_dir/brixolan|" "$ROOT_DIR/resources/linux/brixolan.desktop" > "$desktop_file.installing.$$"
mv -- "$desktop_file.installing.$$" "$desktop_file"
installed+=("$desktop_file")
echo "  $desktop_file"

# The content folder is listed last: uninstalling removes it (with this list) after everything else.
printf '%s\n' "${installed[@]}" | grep -vxF -- "$content_dir" > "$manifest"
echo "$content_dir" >> "$manifest"

echo "Done. Hosts find the VST3 in $vst3_dir and the LV2 in $lv2_dir; start the Standalone with $bin_dir/brixolan."
case ":$PATH:" in
    *":$bin_dir:"*) ;;
    *) echo "Note: $bin_dir is not on your PATH." ;;
esac
