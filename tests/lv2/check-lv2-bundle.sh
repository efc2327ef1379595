#!/usr/bin/env bash
# Checks the built LV2 bundle: lilv must find the plug-in under its URI, and lv2_validate must report nothing
# about the data the project supplies. JUCE's wrapper writes some statements that the installed LV2 schemas do
# not describe: doap:maintainer and doap:release on the plug-in, its ":Program" state property, pg:group on
# parameters and the enumeration and toggled properties that mark the discrete ones beside their scale points (the
# schema only knows groups and properties of ports) and the UI's feature and extension-data lists. Those are the
# wrapper's, not ours, and are the only findings tolerated.
set -euo pipefail

bundle="$1"
uri="$2"

info=$(LV2_PATH="$(dirname "$bundle")" lv2info "$uri")
grep -q "Name:[[:space:]]*Brixolan$" <<<"$info" || { echo "lilv did not find Brixolan under $uri"; echo "$info"; exit 1; }

report=$(lv2_validate "$bundle"/*.ttl 2>&1 || true)
findings=$(awk '
    /^error:|^warning:/ { if (block != "") print block; block = $0; next }
    /^       / && block != "" { block = block " " $1; next }
    { if (block != "") print block; block = "" }
    END { if (block != "") print block }' <<<"$report" \
    | grep -v -E 'doap#(maintainer|release)' \
    | grep -v -E ':Program( |$)' \
    | grep -v -E 'not in domain <http://lv2plug.in/ns/lv2core#Port> [^ ]+:p[0-9]+ http://lv2plug.in/ns/ext/port-groups#group' \
    | grep -v -E 'not in domain <http://lv2plug.in/ns/lv2core#Port> [^ ]+:p[0-9]+ http://lv2plug.in/ns/lv2core#portProperty http://lv2plug.in/ns/lv2core#(enumeration|toggled)$' \
    | grep -v -E 'Object not in range <http://lv2plug.in/ns/lv2core#(ExtensionData|Feature)>$' || true)

if [ -n "$findings" ]; then
    echo "lv2_validate findings:"
    echo "$findings"
    exit 1
fi
echo "LV2 bundle OK: $uri"
