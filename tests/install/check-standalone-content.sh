#!/usr/bin/env bash
# Copies the built Standalone program's folder, and nothing else, to a temporary place and starts the copy from
# another working folder with an empty home folder, under a virtual X server. Run with --content-report, the
# program reports once its window is open: it must show a shipped skin read from the copy's own Resources folder
# and list the factory presets from there.
#   check-standalone-content.sh <folder of the built Standalone program>
# The machine-wide data folder is searched before the program's own content; when this machine has one, the
# program runs where an empty folder hides it (a private mount namespace, as root), otherwise the check is skipped
# (exit status 77).
set -euo pipefail

standalone_dir="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
presets_source="$(cd "$here/../../resources/factory-presets" && pwd)"
source "$here/without-machine-folder.sh"

if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "skipped: xvfb-run is missing (install xvfb)"
    exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -R "$standalone_dir" "$work/Standalone"
mkdir "$work/home"

cd /
if ! report="$(without_machine_folder env HOME="$work/home" timeout 120 \
                xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" \
                "$work/Standalone/Brixolan" --content-report 2>"$work/stderr")"; then
    echo "error: the program failed or did not quit"
    cat "$work/stderr"
    exit 1
fi
echo "$report"

failed=0
expect() {
    if ! grep -qxF -- "$1" <<<"$report"; then
        echo "error: the report lacks the line: $1"
        failed=1
    fi
}
expect "skin: ./1180"
expect "skin file: $work/Standalone/Resources/Skins/1180.q7rskin"
expect "bundled content: $work/Standalone/Resources"
expect "factory package: $work/Standalone/Resources/Presets/Presets.q7rpkg"

presets="$(grep -c '^factory preset: ' <<<"$report" || true)"
shipped="$(find "$presets_source" -name '*.bxprs' | wc -l)"
if [ "$presets" -ne "$shipped" ]; then
    echo "error: $presets factory presets listed, $shipped shipped"
    failed=1
fi
if grep -q '^skin refused: ' <<<"$report"; then
    echo "error: a shipped skin was refused"
    failed=1
fi
exit "$failed"
