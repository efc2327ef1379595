#!/usr/bin/env bash
# Times the engine and a peer delay plug-in on the same workload, side by side in one run: 48 kHz, blocks of 512,
# stereo noise, sixteen delay lines with their equalisers and feedback on. The peer is LSP Artistic Delay (Debian's
# lsp-plugins-lv2, installed when missing), run by our own small LV2 host (bench/PeerHost.cpp); the engine runs
# in brixolan_bench. The two alternate for several rounds; each round prints every side's real-time factor (seconds
# of audio per second of processing) and the engine's ratio to the peer.
#
# The host is a plain one, set up as a digital audio workstation runs a plug-in and as brixolan_bench runs the
# engine, so that neither side is timed in a state the other is spared:
#   - 48 kHz, blocks of 512 (announced as the nominal, smallest and largest block), stereo noise in, the ports'
#     defaults except the settings below, written once before the warm-up; the peer's UI ports left unconnected.
#   - Denormals flushed (FTZ and DAZ), as on a workstation's audio thread and in brixolan_bench. Measured: the
#     peer's figure is the same without them.
#   - Ten seconds of warm-up, longer than the peer's rings (8 s at its default maximum delay). The peer touches its
#     rings' memory for the first time as it writes, and those page faults are not part of its steady state (the
#     engine commits its lines' memory before its timed blocks): after three seconds of warm-up the timed blocks
#     took about 4500 page faults and ran at two thirds of the steady speed. The host prints the timed blocks'
#     page faults; the rounds show them beside the peer's figure and they should be 0.
#   - Only the plug-in's run is timed, as processor time of the process (Google Benchmark's measure); buffer
#     alignment, the clock (process or thread) and the input (noise or sine) were tried and made no difference.
#
# Usage: bench/compare-peer.sh [--build DIR] [--rounds N] [--seconds S] [--old PATH]
#   --build DIR   build folder holding (or to build) brixolan_bench and brixolan_peer_host (default: build)
#   --rounds N    rounds (default 5)
#   --seconds S   timed seconds per case and round (default 3)
#   --old PATH    another brixolan_bench (say, of the main branch) to run in the same rounds, for old-versus-new
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/../build"
rounds=5
seconds=3
old=""

while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$2"; shift 2 ;;
        --rounds) rounds="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --old) old="$2"; shift 2 ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done

peer_uri="http://lsp-plug.in/plugins/lv2/art_delay_stereo"

if ! lv2info "$peer_uri" >/dev/null 2>&1; then
    echo "Installing the peer (lsp-plugins-lv2) ..."
    runner=()
    [ "$(id -u)" -eq 0 ] || runner=(sudo)
    "${runner[@]}" apt-get install -y lsp-plugins-lv2 >/dev/null
fi

bench="$build/bench/brixolan_bench"
host="$build/bench/brixolan_peer_host"

if [ ! -x "$bench" ] || [ ! -x "$host" ]; then
    cmake --build "$build" --target brixolan_bench brixolan_peer_host -j2
fi

# Sixteen delay lines: line i at (i + 1) grid steps of 125 ms, repeating every 125 ms with feedback gain 0.5, its
# five-band equaliser on.
peer_settings=()
for i in $(seq 0 15); do
    peer_settings+=("on$i=1" "eq$i=1" "fbe$i=1" "fbg$i=0.5" "dadd$i=$(awk -v i="$i" 'BEGIN { print 0.125 * (i + 1) }')"
                    "fbadd$i=0.125")
done

cases=(AllTapsFeedbackFilteredUltra AllTapsFilterSweptUltra AllTapsTempoRampUltra AllTapsGridSwitchUltra
       FactoryDefault Silence)
filter="processEngine/($(IFS='|'; echo "${cases[*]}"))\$"

# Prints "case factor" for every engine case of one benchmark run; the factor may carry a k (thousands) suffix.
run_engine() {
    "$1" --benchmark_filter="$filter" --benchmark_min_time="$seconds" 2>/dev/null |
        awk '/^processEngine\// {
                 name = $1; sub(/^processEngine\//, "", name)
                 for (f = 2; f <= NF; ++f)
                     if ($f ~ /^xRealTime=/) {
                         value = $f; sub(/^xRealTime=/, "", value); sub(/\/s$/, "", value)
                         scale = 1
                         if (value ~ /k$/) { scale = 1000; sub(/k$/, "", value) }
                         if (value ~ /M$/) { scale = 1000000; sub(/M$/, "", value) }
                         printf "%s %.1f\n", name, value * scale
                     }
             }'
}

# Prints the peer's factor and the page faults of its timed blocks.
run_peer() {
    "$host" "$peer_uri" "$seconds" "${peer_settings[@]}" |
        awk '/^xRealTime/ { factor = $2 } /^pageFaults/ { faults = $2 } END { print factor, faults }'
}

for round in $(seq 1 "$rounds"); do
    # Alternate which side goes first, so that neither always meets the machine in the same state.
    if [ $((round % 2)) -eq 1 ]; then
        peer=$(run_peer)
        new=$(run_engine "$bench")
        [ -z "$old" ] || old_out=$(run_engine "$old")
    else
        [ -z "$old" ] || old_out=$(run_engine "$old")
        new=$(run_engine "$bench")
        peer=$(run_peer)
    fi

    read -r peer faults <<< "$peer"
    echo "Round $round: peer ${peer}x real time ($faults page faults in its timed blocks)"
    while read -r name factor; do
        ratio=$(awk -v a="$factor" -v b="$peer" 'BEGIN { printf "%.2f", a / b }')
        line=$(printf "  %-30s %9.1fx  %6sx the peer" "$name" "$factor" "$ratio")
        if [ -n "$old" ]; then
            before=$(echo "$old_out" | awk -v n="$name" '$1 == n { print $2 }')
            line="$line$(awk -v a="$factor" -v b="$before" 'BEGIN { printf "   old %9.1fx  new/old %.2f", b, a / b }')"
        fi
        echo "$line"
    done <<< "$new"
done
