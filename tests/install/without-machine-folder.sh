# Sourced by the install checks. without_machine_folder COMMAND... runs the command where the plug-in's
# machine-wide data folder looks empty, so that what it finds can only come from the bundle under test: as it is
# when the machine has no such folder, else in a private mount namespace with an empty folder mounted over it
# (needs root). When neither is possible a script that sourced this exits with 77 (skipped), unless it set
# machine_folder_optional=1; machine_folder_hidden tells whether the folder is out of the way.
machine_folder="/opt/Q7R Group"
machine_folder_hidden=1

if [ -e "$machine_folder" ]; then
    if [ "$(id -u)" -eq 0 ] && unshare -m --propagation private mount -t tmpfs none "$machine_folder" 2>/dev/null; then
        without_machine_folder() {
            unshare -m --propagation private sh -c 'mount -t tmpfs none "$0" && exec "$@"' "$machine_folder" "$@"
        }
    else
        machine_folder_hidden=0
        if [ "${machine_folder_optional:-0}" -ne 1 ]; then
            echo "skipped: $machine_folder exists and cannot be hidden (needs root); it is searched before the bundle"
            exit 77
        fi
    fi
fi

if [ "$machine_folder_hidden" -eq 1 ] && ! declare -F without_machine_folder >/dev/null; then
    without_machine_folder() { "$@"; }
fi
