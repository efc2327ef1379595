#!/usr/bin/env bash
# Drives the installed plug-ins through the Linux hosts from Debian, as a person would, and prints a table of
# host x format x check (pass, fail, n.a.). Hosts: jalv.gtk3 and jalv.qt5 (LV2), Ardour (LV2 and VST3) and
# Audacity (LV2). Checks:
#   editor   the skinned editor shows in the host's window
#   typing   clicking the browser's "Find preset..." field and typing "dub" filters the preset list
#   shrink   the host window grows for the browser and shrinks back to the editor when it closes
#   preset   choosing a preset in the host's own preset menu changes the plug-in's values
#   state    a changed parameter survives saving and reopening (jalv's state folder, Ardour's session)
#   process  (Audacity) applying the effect to a selection changes the audio
#
#   scripts/hosts.sh [--no-build] [OUTDIR]
#
# Installs the hosts, Xvfb, openbox and JACK when they are missing, builds the plug-ins (unless --no-build) and
# installs them into a fresh HOME, then starts Xvfb, openbox and a JACK server on the dummy driver of its own,
# all stopped again at exit. Screenshots and host logs go to OUTDIR (default build/hosts-<time>). A failed check
# is reported in the table, not by the exit status, which is non-zero only when the run itself could not happen.
# HOSTS_DISPLAY (an X display number) and HOSTS_JACK_SERVER (a JACK server name) choose what the run uses;
# HOSTS_ONLY (some of: jalv.gtk3 jalv.qt5 ardour audacity) runs only those hosts.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build=1
out_dir=""
for argument in "$@"; do
    case "$argument" in
        --no-build) build=0 ;;
        -h|--help) sed -n '2,19p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "error: unknown option $argument (see --help)" >&2; exit 2 ;;
        *) out_dir="$argument" ;;
    esac
done

out_dir="${out_dir:-$BUILD_DIR/hosts-$(date +%Y%m%d-%H%M%S)}"
mkdir -p "$out_dir"
out_dir="$(cd "$out_dir" && pwd)"
started=$(date +%s)

bash "$ROOT_DIR/scripts/install-deps.sh" ardour jalv audacity xvfb xauth openbox xdotool x11-utils jackd2 \
    imagemagick bc python3 libqt5x11extras5

plugin_uri="http://q7rgroup.com/plugins/brixolan"
# The skin's reference size at GUI scale 1: the editor is found in a host's window by its width.
editor_width=1180

#==============================================================================
# Everything started here is stopped at exit.

pids=()
run_home="$(mktemp -d /tmp/brixolan-hosts.XXXXXX)"

cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; --i)); do
        pid="${pids[$i]}"
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$run_home"
}
trap cleanup EXIT

# Starts a program in the background with the run's HOME and remembers it; its output goes to OUTDIR/NAME.log.
last_pid=""
start() {
    local name="$1"
    shift
    HOME="$run_home/home" "$@" >"$out_dir/$name.log" 2>&1 &
    last_pid=$!
    pids+=("$last_pid")
}

# Stops one program started with start: politely first, then for good.
stop() {
    local pid="$1"
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# Waits until the program PID has exited by itself (up to SECONDS), then stops it if it has not.
await_exit() {
    local pid="$1" seconds="$2"
    for _ in $(seq $((seconds * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    stop "$pid"
}

#==============================================================================
# Build and install into the run's HOME.

if [ "$build" -eq 1 ]; then
    cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
    cmake --build "$BUILD_DIR" -j"$(jobs)" \
        --target Brixolan_VST3 Brixolan_LV2 Brixolan_Standalone brixolan-render brixolan_bundle_content
fi

mkdir -p "$run_home/home"
if ! HOME="$run_home/home" bash "$ROOT_DIR/scripts/install.sh" --no-build >"$out_dir/install.log" 2>&1; then
    cat "$out_dir/install.log" >&2
    echo "error: installing the plug-ins into the run's HOME failed" >&2
    exit 1
fi

#==============================================================================
# X server, window manager, JACK.

if [ -n "${HOSTS_DISPLAY:-}" ]; then
    display="$HOSTS_DISPLAY"
else
    display=90
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
        display=$((display + 1))
    done
fi

start xvfb Xvfb ":$display" -screen 0 1920x1200x24 -nolisten tcp
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
if [ ! -e "/tmp/.X11-unix/X$display" ]; then
    echo "error: Xvfb did not start on :$display" >&2
    exit 1
fi
export DISPLAY=":$display"
start openbox openbox

export JACK_DEFAULT_SERVER="${HOSTS_JACK_SERVER:-brixolan-hosts-$$}"
jack_pid=""
jack_log=""

# Each host gets a JACK server of its own: a host stopped by force leaves a server with stale clients.
start_jack() {
    [ -n "$jack_pid" ] && stop "$jack_pid"
    jack_log="$out_dir/jackd-$1.log"
    start "jackd-$1" jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024
    jack_pid=$last_pid
    sleep 2
    kill -0 "$jack_pid" 2>/dev/null
}

if ! start_jack first; then
    cat "$jack_log" >&2
    echo "error: the JACK server did not start" >&2
    exit 1
fi

# From here on a step that goes wrong is a failed check, not the end of the run.
set +e

#==============================================================================
# Results.

declare -A result
hosts_formats=("jalv.gtk3|LV2" "jalv.qt5|LV2" "Ardour|LV2" "Ardour|VST3" "Audacity|LV2")
checks=(editor typing shrink preset state process)

set_result() { result["$1|$2"]="$3"; }

print_table() {
    local row check
    printf '%-10s %-6s' host format
    for check in "${checks[@]}"; do printf ' %-8s' "$check"; done
    printf '\n'
    for row in "${hosts_formats[@]}"; do
        printf '%-10s %-6s' "${row%|*}" "${row#*|}"
        for check in "${checks[@]}"; do printf ' %-8s' "${result["$row|$check"]:-n.a.}"; done
        printf '\n'
    done
}

#==============================================================================
# Looking at windows.

shot() { import -display "$DISPLAY" -window root "$out_dir/$1.png"; }

# The first visible window whose title matches PATTERN (or of process PID), waited for up to SECONDS.
find_window() {
    local how="$1" what="$2" seconds="$3" window=""
    for _ in $(seq $((seconds * 4))); do
        window="$(xdotool search --onlyvisible "--$how" "$what" 2>/dev/null | head -1 || true)"
        [ -n "$window" ] && break
        sleep 0.25
    done
    echo "$window"
}

# The editor inside a host window: the deepest window of the reference width in its tree. Sets editor_x,
# editor_y (screen) and editor_h; false when there is none.
editor_x=0 editor_y=0 editor_h=0
# A host's menu bar or tool bar can be as wide as the editor: only windows at least 600 pixels tall count.
locate_editor() {
    local line
    line="$(xwininfo -display "$DISPLAY" -tree -id "$1" 2>/dev/null \
        | grep -E "^ +0x[0-9a-f]+ .* ${editor_width}x([6-9][0-9]{2}|[0-9]{4,})\+-?[0-9]+\+-?[0-9]+ +\+-?[0-9]+\+-?[0-9]+" | tail -1)"
    [ -n "$line" ] || return 1
    read -r _ editor_h editor_x editor_y < <(echo "$line" \
        | sed -E 's/.* [0-9]+x([0-9]+)\+-?[0-9]+\+-?[0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+).*/x \1 \2 \3/')
}

window_height() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p'; }

# Moves to a point given in reference skin pixels of the located editor.
at() {
    xdotool mousemove $((editor_x + $1)) $((editor_y + $2))
    sleep 0.3
}

# A click that the toolkit sees as a press and a release.
click() {
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
    sleep 0.5
}

# Crops a region (W H X Y in reference skin pixels of the editor) of a screenshot into NAME.
crop() {
    local file="$1" name="$2" w="$3" h="$4" x="$5" y="$6"
    convert "$out_dir/$file.png" -crop "${w}x${h}+$((editor_x + x))+$((editor_y + y))" +repage \
        "$out_dir/crops/$name.png"
}

# Pixels that differ between two crops (colours within 8 % count as equal).
differing() {
    compare -metric AE -fuzz 8% "$out_dir/crops/$1.png" "$out_dir/crops/$2.png" null: 2>&1 \
        | awk '{ printf "%d", $1 } END { if (NR == 0) printf "0" }'
}

# The skin shows: the editor's area is not one flat colour.
skin_shows() {
    local deviation
    deviation="$(convert "$out_dir/$1.png" -crop "${editor_width}x300+$editor_x+$editor_y" +repage \
        -colorspace Gray -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)"
    [ "$(echo "$deviation > 0.05" | bc -l)" -eq 1 ]
}

mkdir -p "$out_dir/crops"

# Reference skin pixels of the controls the checks use.
preset_name_at=(510 32)           # the preset name in the header opens and closes the browser
search_at=(499 699)               # the browser's "Find preset..." field, below the skin
filter_hp_at=(577 483)            # "HP" of the master filter: the parameter the state check changes
rows_region=(1140 250 20 720)     # the browser's first rows
taps_region=(960 260 196 90)      # the tap edit bars, which presets change
filter_region=(208 26 396 470)    # the master filter's mode buttons

#==============================================================================
# The checks every editor goes through, in a host window WINDOW whose editor is located: the browser grows the
# window and shrinks it back; typing in its search filters the list.
check_browser() {
    local row="$1" name="$2" window="$3" top_before top_open editor_before
    top_before="$(window_height "$window")"
    editor_before=$editor_h

    at "${preset_name_at[@]}"
    click
    sleep 2
    locate_editor "$window" || true
    top_open="$(window_height "$window")"
    shot "$name-browser"
    crop "$name-browser" "$name-rows-before" "${rows_region[@]}"

    at "${search_at[@]}"
    click
    xdotool type --delay 80 "dub"
    sleep 1.5
    shot "$name-browser-dub"
    crop "$name-browser-dub" "$name-rows-after" "${rows_region[@]}"
    if [ "$editor_h" -gt $((editor_before + 100)) ] && [ "$(differing "$name-rows-before" "$name-rows-after")" -gt 2000 ]; then
        set_result "$row" typing pass
    else
        set_result "$row" typing fail
    fi

    # Clears the search with the keys it took, then closes the browser from the preset name.
    xdotool key BackSpace BackSpace BackSpace
    at "${preset_name_at[@]}"
    click
    sleep 2
    shot "$name-browser-closed"
    locate_editor "$window" || true
    # The window has to have grown for the browser first: one that never grows hides it.
    if [ "$top_open" -gt $((top_before + 100)) ] && [ "$editor_h" -eq "$editor_before" ] \
        && [ "$(window_height "$window")" -le $((top_before + 2)) ]; then
        set_result "$row" shrink pass
    else
        set_result "$row" shrink fail
    fi
}

# Records the editor's look of the taps before a host preset is chosen; preset_changed compares after.
taps_before() { shot "$1-before-preset"; crop "$1-before-preset" "$1-taps-before" "${taps_region[@]}"; }
preset_changed() {
    shot "$1-preset"
    crop "$1-preset" "$1-taps-after" "${taps_region[@]}"
    [ "$(differing "$1-taps-before" "$1-taps-after")" -gt 500 ]
}

# Changes the master filter to "HP" and keeps how it looks; state_kept compares a reopened editor with it.
change_parameter() {
    at "${filter_hp_at[@]}"
    click
    sleep 1
    shot "$1-changed"
    crop "$1-changed" "$1-filter-saved" "${filter_region[@]}"
}
state_kept() {
    shot "$1-reopened"
    crop "$1-reopened" "$1-filter-reopened" "${filter_region[@]}"
    [ "$(differing "$1-filter-saved" "$1-filter-reopened")" -lt 200 ]
}

#==============================================================================
# jalv (LV2): its "Presets" menu and its state folder (File, Save; reopened with --load). jalv.qt5's "File"
# menu only quits: it has no state to check. Its menus are opened with the mouse: keys go to the editor.

# Clicks an entry of jalv's menu bar, just above the editor, X pixels from the left.
jalv_menu() {
    xdotool mousemove $((editor_x + $1)) $((editor_y - 12))
    click
    sleep 1
}

run_jalv() {
    local program="$1" row="$1|LV2" name="$1-lv2" window pid state_dir="$run_home/$1-state"

    start_jack "$name"
    start "$name" "$program" "$plugin_uri"
    pid=$last_pid
    window="$(find_window pid "$pid" 30)"
    # At the top-left corner, so that the browser below the skin stays on the screen.
    [ -n "$window" ] && xdotool windowmove "$window" 0 0
    sleep 3
    if [ -z "$window" ] || ! locate_editor "$window"; then
        shot "$name-no-editor"
        set_result "$row" editor fail
        stop "$pid"
        return
    fi
    shot "$name-editor"
    if skin_shows "$name-editor"; then set_result "$row" editor pass; else set_result "$row" editor fail; fi

    check_browser "$row" "$name" "$window"

    # "Presets" of the menu bar: the fourth entry is a preset (jalv.gtk3 lists its entries to save and delete
    # first).
    taps_before "$name"
    jalv_menu 68
    xdotool key Down Down Down Down
    sleep 0.5
    shot "$name-preset-menu"
    xdotool key Return
    sleep 2
    if preset_changed "$name"; then set_result "$row" preset pass; else set_result "$row" preset fail; fi

    if [ "$program" = jalv.qt5 ]; then
        stop "$pid"
        return
    fi

    # File, Save: the dialog takes a folder name, typed as a whole path.
    change_parameter "$name"
    jalv_menu 20
    xdotool key Down Return
    sleep 2
    xdotool type --delay 30 "$state_dir"
    shot "$name-save-dialog"
    xdotool key Return
    sleep 2
    stop "$pid"
    if [ ! -d "$state_dir" ]; then
        set_result "$row" state fail
        return
    fi

    start "$name-reopened" "$program" --load "$state_dir"
    pid=$last_pid
    window="$(find_window pid "$pid" 30)"
    [ -n "$window" ] && xdotool windowmove "$window" 0 0
    sleep 3
    if [ -n "$window" ] && locate_editor "$window" && state_kept "$name"; then
        set_result "$row" state pass
    else
        set_result "$row" state fail
    fi
    stop "$pid"
}

#==============================================================================
# Ardour (LV2, VST3): sessions made by its Lua tool, the plug-in window opened from the mixer strip, the preset
# menu of that window, the state through saving, quitting and reopening the session.

ardour_config() {
    local config="$run_home/home/.config/ardour7"
    mkdir -p "$config"
    # Not a first start: no set-up wizard, no warning about locked memory; connect to the running JACK server.
    touch "$config/.a7"
    cat >"$config/instant.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<instant>
  <no-memory-warning/>
</instant>
XML
    cat >"$config/config" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config/>
  <Extra>
    <AudioMIDISetup>
      <Option name="try-autostart-engine" value="1"/>
      <EngineStates>
        <State backend="JACK" driver="" device="" input-device="" output-device="" sample-rate="48000"
               buffer-size="1024" n-periods="2" input-latency="0" output-latency="0" lm-input="" lm-output=""
               active="1" use-buffered-io="0" midi-option="" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
XML
    # Ardour lists a VST3 only once its scanner has looked at it.
    HOME="$run_home/home" LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f \
        "$run_home/home/.vst3/Brixolan.vst3" >"$out_dir/ardour-vst3-scan.log" 2>&1 || true
}

# A session with one stereo track holding the plug-in (by LV2 URI or VST3 name).
ardour_session() {
    local dir="$1" plugin="$2" format="$3"
    cat >"$run_home/session.lua" <<'LUA'
local dir, name, plugin, format = arg[1], arg[2], arg[3], arg[4]
AudioEngine:set_backend("JACK", "", "")
AudioEngine:start(false)
local session = create_session(dir, name, 48000)
assert(session, "no session")
local tracks = session:new_audio_track(2, 2, nil, 1, "Audio", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true)
local kind = format == "VST3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2
local processor = ARDOUR.LuaAPI.new_plugin(session, plugin, kind, "")
assert(not processor:isnil(), "plug-in not found: " .. plugin)
tracks:front():add_processor_by_index(processor, 0, nil, true)
session:save_state("", false, false, false, false, false)
close_session()
LUA
    # The tool may crash as it quits, after saving.
    HOME="$run_home/home" timeout 120 ardour7-lua "$run_home/session.lua" "$dir" "$(basename "$dir")" \
        "$plugin" "$format" >"$out_dir/ardour-$format-session.log" 2>&1
    grep -q "$plugin" "$dir/$(basename "$dir").ardour" 2>/dev/null
}

# Opens the session; sets ardour_pid and ardour_window (the main window, at the top-left, 1600 x 1000).
ardour_open() {
    local dir="$1" log="$2" name
    name="$(basename "$dir")"
    start "$log" ardour "$dir"
    ardour_pid=$last_pid
    ardour_window="$(find_window name "^$name - Ardour" 90)"
    [ -n "$ardour_window" ] || return 1
    sleep 3
    xdotool windowmove "$ardour_window" 0 0 windowsize "$ardour_window" 1600 1000
    sleep 1
}

ardour_quit() {
    xdotool windowactivate --sync "$ardour_window" 2>/dev/null || true
    xdotool key ctrl+s
    sleep 1
    xdotool key ctrl+q
    await_exit "$ardour_pid" 30
}

run_ardour() {
    local format="$1" plugin="$2" row="Ardour|$1" name="ardour-${1,,}" dir="$run_home/ardour-${1,,}"
    local window jack_lines

    start_jack "$name"
    if ! ardour_session "$dir" "$plugin" "$format"; then
        set_result "$row" editor fail
        return
    fi
    if ! ardour_open "$dir" "$name"; then
        shot "$name-no-session"
        set_result "$row" editor fail
        stop "$ardour_pid"
        return
    fi

    # The mixer; a double click on the strip's first processor opens the plug-in's window.
    xdotool windowactivate --sync "$ardour_window" key alt+m
    sleep 2
    xdotool mousemove 383 235
    xdotool click --repeat 2 --delay 80 1
    window="$(find_window name "Brixolan \\(by" 30)"
    [ -n "$window" ] && xdotool windowmove "$window" 0 0
    sleep 3
    if [ -z "$window" ] || ! locate_editor "$window"; then
        shot "$name-no-editor"
        set_result "$row" editor fail
        stop "$ardour_pid"
        return
    fi
    shot "$name-editor"
    if skin_shows "$name-editor"; then set_result "$row" editor pass; else set_result "$row" editor fail; fi

    check_browser "$row" "$name" "$window"

    # The preset menu at the left of the window's tool bar: its first preset, if it lists one.
    taps_before "$name"
    xdotool mousemove $((editor_x + 926)) $((editor_y - 17))
    click
    sleep 1
    shot "$name-preset-menu"
    xdotool key Down Return
    sleep 2
    if preset_changed "$name"; then set_result "$row" preset pass; else set_result "$row" preset fail; fi
    xdotool key Escape

    # The window stays open over saving and reopening; Ardour opens it again with the session.
    change_parameter "$name"
    jack_lines=$(wc -l <"$jack_log")
    ardour_quit
    if ardour_open "$dir" "$name-reopened" \
        && window="$(find_window name "Brixolan \\(by" 30)" && [ -n "$window" ] && sleep 3 \
        && locate_editor "$window" && state_kept "$name"; then
        set_result "$row" state pass
    else
        shot "$name-reopened-failed"
        set_result "$row" state fail
    fi
    ardour_quit
    if ! kill -0 "$jack_pid" 2>/dev/null; then
        echo "note: the JACK server stopped while Ardour reopened the $format session" >&2
    elif sed -n "$((jack_lines + 1)),\$p" "$jack_log" | grep -q "CheckSize error\|Unknown request"; then
        echo "note: the JACK server logged protocol errors while Ardour reopened the $format session" >&2
    fi
}

#==============================================================================
# Audacity (LV2): applies the effect to a short tone followed by silence through its scripting pipe, exporting
# before and after; its Effect menu opens the plug-in's dialog.

write_tone() {
    python3 - "$1" <<'PY'
import math, struct, sys, wave
rate = 48000
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(2)
    out.setsampwidth(2)
    out.setframerate(rate)
    frames = bytearray()
    for i in range(int(rate * 2.5)):
        v = int(16000 * math.sin(2 * math.pi * 440 * i / rate)) if i < rate // 10 else 0
        frames += struct.pack("<hh", v, v)
    out.writeframes(bytes(frames))
PY
}

# Energy after the tone's first 0.2 s: the echoes.
tail_level() {
    python3 - "$1" <<'PY'
import struct, sys, wave
with wave.open(sys.argv[1]) as f:
    data = f.readframes(f.getnframes())
    skip = int(0.2 * f.getframerate()) * f.getnchannels()
samples = struct.unpack("<%dh" % (len(data) // 2), data)[skip:]
print(int((sum(s * s for s in samples) / max(1, len(samples))) ** 0.5))
PY
}

# Sends scripting commands to Audacity, one reply each; gives up after 20 s.
audacity_script() {
    timeout 20 python3 - "$@" <<'PY'
import os, sys
uid = os.getuid()
to = open("/tmp/audacity_script_pipe.to.%d" % uid, "w")
back = open("/tmp/audacity_script_pipe.from.%d" % uid)
for command in sys.argv[1:]:
    to.write(command + "\n")
    to.flush()
    while True:
        line = back.readline()
        sys.stdout.write(line)
        if line == "" or line.startswith("BatchCommand finished"):
            break
    back.readline()
PY
}

run_audacity() {
    local row="Audacity|LV2" name="audacity-lv2" config="$run_home/home/.config/audacity" tone="$run_home/tone.wav"
    local window dialog before after
    mkdir -p "$config" "$run_home/audacity-temp"
    write_tone "$tone"
    # Its own folder for unsaved projects, no welcome, and the scripting pipe on.
    cat >"$config/audacity.cfg" <<CFG
PrefsVersion=1.1.1r1
[GUI]
ShowSplashScreen=0
[Version]
Major=3
Minor=2
Micro=4
[Directories]
TempDir=$run_home/audacity-temp
[Module]
mod-script-pipe=1
[ModulePath]
mod-script-pipe=/usr/lib/audacity/modules/mod-script-pipe.so
[ModuleDateTime]
mod-script-pipe=$(date -r /usr/lib/audacity/modules/mod-script-pipe.so +%Y-%m-%dT%H:%M:%S)
CFG
    start_jack "$name"
    # The first start checks every plug-in in a separate process and does not answer scripts yet: it is left
    # once its window shows, and its unsaved project forgotten.
    start "$name-first" audacity
    local pid=$last_pid
    window="$(find_window name "^Audacity$" 120)"
    sleep 10
    stop "$pid"
    rm -rf "$run_home/audacity-temp"/*
    sed -i '/^\[ActiveProjects\]/,/^\[/{/^\[ActiveProjects\]/d;/^[^[]/d}' "$config/audacity.cfg"

    start "$name" audacity "$tone"
    pid=$last_pid
    window="$(find_window name "^tone$" 60)"
    sleep 5
    if [ -z "$window" ]; then
        shot "$name-no-window"
        set_result "$row" editor fail
        set_result "$row" process fail
        stop "$pid"
        return
    fi
    sleep 3
    grep -A8 "^Path=$plugin_uri" "$config/pluginregistry.cfg" >"$out_dir/audacity-registry.txt" 2>/dev/null || true

    if audacity_script "SelectAll:" "Export2: Filename=$out_dir/audacity-before.wav NumChannels=2" "Brixolan:" \
        "SelectAll:" "Export2: Filename=$out_dir/audacity-after.wav NumChannels=2" >"$out_dir/audacity-script.log" 2>&1 \
        && [ -f "$out_dir/audacity-after.wav" ]; then
        before="$(tail_level "$out_dir/audacity-before.wav")"
        after="$(tail_level "$out_dir/audacity-after.wav")"
        echo "level after the tone: $before before the effect, $after after it" >"$out_dir/audacity-levels.txt"
        if [ "$after" -gt $((before + 100)) ]; then
            set_result "$row" process pass
        else
            set_result "$row" process fail
        fi
    else
        set_result "$row" process fail
    fi
    shot "$name-processed"

    # "Brixolan..." is the last entry of the Effect menu.
    xdotool windowactivate --sync "$window" key alt+c
    sleep 1
    xdotool key Up Return
    dialog="$(find_window name "^Brixolan$" 20)"
    sleep 4
    shot "$name-editor"
    if [ -n "$dialog" ] && locate_editor "$dialog" && skin_shows "$name-editor"; then
        set_result "$row" editor pass
    else
        set_result "$row" editor fail
    fi
    xdotool key Escape
    sleep 1
    stop "$pid"
}

#==============================================================================

wanted() { [[ " ${HOSTS_ONLY:-jalv.gtk3 jalv.qt5 ardour audacity} " == *" $1 "* ]]; }

if wanted jalv.gtk3; then run_jalv jalv.gtk3; fi
if wanted jalv.qt5; then run_jalv jalv.qt5; fi
if wanted ardour; then
    ardour_config
    run_ardour LV2 "$plugin_uri"
    run_ardour VST3 Brixolan
fi
if wanted audacity; then run_audacity; fi

print_table | tee "$out_dir/results.txt"
echo "Screenshots and logs: $out_dir ($(($(date +%s) - started)) s)"
