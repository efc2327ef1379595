#!/usr/bin/env bash
# Takes screenshots of every gallery scene (alerts, name windows, menus, panels, widgets) in the Light and
# the Dark theme, running the gallery under a virtual X server.
#   scripts/screenshots.sh OUTDIR [SCALE]
# Writes OUTDIR/<theme>-<scene>.png. Installs what is missing and builds the gallery first.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ $# -lt 1 ]; then
    echo "usage: $0 OUTDIR [SCALE]" >&2
    exit 2
fi

out_dir="$1"
scale="${2:-1}"
mkdir -p "$out_dir"

bash "$ROOT_DIR/scripts/install-deps.sh"
cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
cmake --build "$BUILD_DIR" --target brixolan-gallery -j"$(jobs)"
gallery="$BUILD_DIR/tools/gallery/brixolan-gallery"

# A display number that no X server uses yet.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done

Xvfb ":$display" -screen 0 1000x700x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
gallery_pid=""

cleanup() {
    if [ -n "$gallery_pid" ]; then kill "$gallery_pid" 2>/dev/null || true; fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done

export DISPLAY=":$display"
mapfile -t scenes < <("$gallery" --list-scenes)

for theme in Light Dark; do
    for scene in "${scenes[@]}"; do
        file="$out_dir/$(echo "$theme" | tr 'A-Z' 'a-z')-$scene.png"
        "$gallery" --theme "$theme" --scene "$scene" --scale "$scale" --quit-after 6000 >/dev/null 2>&1 &
        gallery_pid=$!
        sleep 2.5
        # The gallery window sits at the top-left corner: 900 x 600 plus its title bar.
        import -display "$DISPLAY" -window root -crop 900x630+0+0 +repage "$file"
        kill "$gallery_pid" 2>/dev/null || true
        wait "$gallery_pid" 2>/dev/null || true
        gallery_pid=""
        echo "$file"
    done
done
