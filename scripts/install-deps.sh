#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the tools need. Only missing packages are
# installed, so running it again is quick. Works as root or through sudo.
#   scripts/install-deps.sh [PACKAGE...]    (the packages given instead of the build's own list)
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache git
    juce-modules-source juce-tools
    libasound2-dev libcurl4-gnutls-dev libflac-dev libfreetype-dev libgl-dev libgtk-3-dev libjpeg-dev
    libpng-dev libvorbis-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev zlib1g-dev
    libwebkit2gtk-4.0-dev
    lv2-dev lilv-utils liblilv-dev sordi
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    fonts-dejavu-core
    clang libclang-rt-14-dev
    openssl
    xvfb xauth imagemagick xdotool bc
)

if [ $# -gt 0 ]; then
    packages=("$@")
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    runner=()
elif command -v sudo >/dev/null 2>&1; then
    runner=(sudo)
else
    echo "error: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${runner[@]}" apt-get update -qq || true
"${runner[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
