#!/usr/bin/env bash
# Times the engine and a peer delay plug-in on the same workload, side by side in one run: 48 kHz, blocks of 512,
# stereo noise, sixteen delay lines with their equalisers and feedback on. The peer is LSP Artistic Delay (Debian's
# lsp-plugins-lv2, installed when missing), run by our own small LV2 host (bench/PeerHost.cpp); the engine runs
# in brixolan_bench. The two alternate for several rounds; each round prints every side's real-time factor (seconds
# of audio per second of processing) and the engine's ratio to the peer.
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

run_peer() {
    "$host" "$peer_uri" "$seconds" "${peer_settings[@]}" | awk '/^xRealTime/ { print $2 }'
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

    echo "Round $round: peer ${peer}x real time"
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
