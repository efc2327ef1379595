#!/usr/bin/env bash
# Checks the built LV2 bundle as hosts read it: lilv (lv2info) must find the plug-in under its URI and list every
# port (four audio ports, the event input, the free-wheeling switch and one control port per host parameter), and
# sord_validate with the installed LV2 schemas (lv2_validate) must find nothing wrong in any of its description
# files, the presets included.
set -euo pipefail

bundle=$(cd "$1" && pwd)
uri="$2"
expected_ports=$((4 + 1 + 1 + 172))

# The installed specifications name the plug-in's class.
info=$(LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2" lv2info "$uri")
grep -q "Name:[[:space:]]*Brixolan$" <<<"$info" || { echo "lilv did not find Brixolan under $uri"; echo "$info"; exit 1; }
grep -q "Class:[[:space:]]*Delay Plugin$" <<<"$info" || { echo "the plug-in is not in the delay class"; echo "$info"; exit 1; }

ports=$(grep -c "^[[:space:]]*Port [0-9]*:" <<<"$info" || true)
if [ "$ports" -ne "$expected_ports" ]; then
    echo "lv2info lists $ports ports, expected $expected_ports"
    exit 1
fi
for symbol in audio_in_1 audio_out_2 in freeWheeling p0 p171; do
    grep -q "Symbol:[[:space:]]*$symbol$" <<<"$info" || { echo "lv2info lists no port $symbol"; exit 1; }
done
if grep -i "Email" <<<"$info" | grep -q "file:"; then
    echo "the author's email is a file address: $(grep -i "Email" <<<"$info")"
    exit 1
fi

shopt -s nullglob
files=("$bundle"/*.ttl "$bundle"/presets/*.ttl)
report=$(lv2_validate "${files[@]}" 2>&1 || true)
# lv2_validate prints its findings as "error:" and "warning:" lines.
if grep -q -E "^(error|warning):" <<<"$report"; then
    echo "lv2_validate findings:"
    echo "$report"
    exit 1
fi
echo "LV2 bundle OK: $uri, $ports ports, ${#files[@]} description files"
