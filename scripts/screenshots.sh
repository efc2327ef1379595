#!/usr/bin/env bash
# Takes screenshots of every gallery scene (alerts, name windows, menus, panels, widgets) in the Light and
# the Dark theme, running the gallery under a virtual X server; then opens the Standalone app and drives it
# as a person would (settings menu, theme and size, right click on a knob and MIDI learn, the "LEARN" button,
# tap edit mode, About and its licences, the
# preset browser: search, filter, save, rename, delete).
#   scripts/screenshots.sh OUTDIR [SCALE]
# Writes OUTDIR/<theme>-<scene>.png and OUTDIR/app-<step>.png. Installs what is missing and builds the
# gallery and the Standalone app first. The app reads its skins and factory presets from the Resources folder
# beside it, which the build fills.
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
cmake --build "$BUILD_DIR" --target brixolan-gallery Brixolan_Standalone brixolan_bundle_content -j"$(jobs)"
gallery="$BUILD_DIR/tools/gallery/brixolan-gallery"
app="$BUILD_DIR/Brixolan_artefacts/$BUILD_TYPE/Standalone/Brixolan"

# A display number that no X server uses yet.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done

Xvfb ":$display" -screen 0 2600x1700x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
gallery_pid=""
app_pid=""
app_home=""

cleanup() {
    if [ -n "$gallery_pid" ]; then kill "$gallery_pid" 2>/dev/null || true; fi
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    if [ -n "$app_home" ]; then rm -rf "$app_home"; fi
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

#==============================================================================
# The Standalone app, driven with the mouse.

# A fresh home: no remembered window, audio set-up or plug-in state.
app_home="$(mktemp -d)"
HOME="$app_home" "$app" >/dev/null 2>&1 &
app_pid=$!

window=""
for _ in $(seq 100); do
    window="$(xdotool search --onlyvisible --name '^Brixolan$' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done

if [ -z "$window" ]; then
    echo "error: the Standalone window did not appear" >&2
    exit 1
fi

xdotool windowmove "$window" 0 0
sleep 2

# The editor fills the bottom of the window (its title and message bars are above it): its origin and its
# GUI scale against the 1180-pixel reference skin (644 pixels high). Located while the browser is closed; the
# browser lengthens the window downwards and leaves the origin where it is.
editor_x=0 editor_y=0 scale=1
locate_editor() {
    local x y w h
    eval "$(xdotool getwindowgeometry --shell "$window")"
    x=$X y=$Y w=$WIDTH h=$HEIGHT
    editor_x=$((x + 1))
    scale=$(echo "($w - 2) / 1180" | bc -l)
    editor_y=$(printf '%.0f' "$(echo "$y + $h - 1 - 644 * $scale" | bc -l)")
}

# Moves to a point given in reference skin pixels.
at() {
    local px py
    px=$(printf '%.0f' "$(echo "$editor_x + $1 * $scale" | bc -l)")
    py=$(printf '%.0f' "$(echo "$editor_y + $2 * $scale" | bc -l)")
    xdotool mousemove "$px" "$py"
    sleep 0.4
}

# A click that the toolkit sees as a press and a release (an instant xdotool click can be lost on buttons).
click() {
    xdotool mousedown "${1:-1}"
    sleep 0.15
    xdotool mouseup "${1:-1}"
}

shot() {
    local file="$out_dir/app-$1.png"
    sleep "${2:-0.8}"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -display "$DISPLAY" -window root -crop "$((WIDTH + 40))x$((HEIGHT + 40))+0+0" +repage "$file"
    echo "$file"
}

# Settings menu entries, relative to the editor at the reference size; submenus open to the left, each level
# left of the one before.
gear=(1140 31) gui=(1072 87) theme_item=(938 87) size_item=(938 111)
theme_choice() { echo "841 $((87 + 24 * $1))"; }   # 0 Light, 1 Dark
size_choice() { echo "841 $((111 + 24 * $1))"; }   # 0 100 %, 1 125 %, 2 150 %, 3 200 %
# "OK" of the keep-or-revert alert, centred; a large skin can take a few seconds to load on a busy machine.
alert_ok() { sleep 4; at 628 390; click 1; sleep 1; }

choose() { # submenu entry, then the choice in it
    at "${gear[@]}"; click 1; sleep 0.5
    at "${gui[@]}"; at "$@"
}

locate_editor
shot light-1180

# The preset browser opens below the skin from the preset name; its rows are 20 pixels apart, the first one
# at 733. Search, then a tag of the filter, then save, rename and delete a preset of the user's.
row() { echo "280 $((733 + 20 * $1))"; }
at 510 32; click 1
shot light-1180-browser 1.2
at 499 699; click 1; xdotool type --delay 60 "ping"
shot light-1180-browser-search
at 1090 699; click 1      # the search box's clear button
at 106 889; click 1       # "Dub" of the "Type" group
shot light-1180-browser-filter
at $(row 4); click 1      # "Tape Dub Delay" loads at once
at 688 32; click 1        # "SAVE" of the skin opens the browser's save dialog
shot light-1180-browser-save-dialog
xdotool type --delay 60 "Tape Dub Mine"; xdotool key Return
shot light-1180-browser-saved 1.2
at $(row 5); click 3      # the item menu of the new preset
shot light-1180-browser-item-menu
at 280 $((733 + 20 * 5 + 49)); click 1   # "Rename"
xdotool key ctrl+a; xdotool type --delay 60 "Dub Renamed"; xdotool key Return
shot light-1180-browser-renamed 1.2
at $(row 1); click 3
at 280 $((733 + 20 * 1 + 73)); click 1   # "Delete", then "OK" of the confirmation
shot light-1180-browser-delete-confirmation
xdotool key Return
shot light-1180-browser-deleted 1.2
at 1028 1258; click 1     # "OK" closes it keeping the preset; the window shrinks back
shot light-1180-browser-closed
at "${gear[@]}"; click 1; at "${gui[@]}"; at "${theme_item[@]}"
shot light-1180-settings-menu
at $(theme_choice 1); click 1   # a theme keeps the size: applied without a keep-or-revert question
shot dark-1180 4
locate_editor

# A right click on the master filter's cutoff knob opens its info panel; "Learn" waits for a controller.
at 461 538; click 3
shot dark-1180-parameter-info
at 535 592; click 1   # "Learn" of the panel, opened to the right of the knob
shot dark-1180-midi-learn
at 619 592; click 1   # "OK" takes the place of "Clear"
sleep 0.5

# The skin's "LEARN" button arms learning: the next control pressed opens its panel already learning.
at 1075 32; click 1
shot dark-1180-learn-armed
at 1065 538; click 1  # the output volume knob; its panel opens to the left
shot dark-1180-learn-armed-panel
at 992 590; click 1   # "OK"
sleep 0.5

# The tap edit mode: "Filter" shows the filter-type row and hides the level meters.
at 75 289; click 1
shot dark-1180-edit-filter
at 75 149; click 1

# The About window, from the last entry of the settings menu; "Licences" opens the notices above it, their
# close button and the About window's "OK" close them.
about_and_licences() {
    at "${gear[@]}"; click 1; at 1080 167; click 1
    shot "$1-about"
    at 917 455; click 1
    shot "$1-licences"
    xdotool click 5 click 5 click 5 click 5 click 5
    shot "$1-licences-scrolled"
    at 1023 59; click 1
    at 1013 455; click 1
}
about_and_licences dark-1180

choose "${size_item[@]}"; at $(size_choice 2); click 1
sleep 2
locate_editor
shot dark-1770-size-alert 2
alert_ok
shot dark-1770
choose "${theme_item[@]}"; at $(theme_choice 0); click 1
sleep 4
locate_editor
shot light-1770
about_and_licences light-1770
at 461 538; click 3
shot light-1770-parameter-info
at 300 40; click 1   # an outside click (on the header) closes the panel

# At 150 % the browser keeps to the screen: a shorter strip of whole rows.
at 510 32; click 1
shot light-1770-browser 1.2
at 510 32; click 1        # the preset name closes it again
sleep 0.5

# Holding the mouse on a knob shows its value beside it.
at 461 538; xdotool mousedown 1
shot light-1770-value-tooltip
xdotool mouseup 1
