#!/usr/bin/env bash
# Installs the Debian packages Orvanta needs to build, test and run. Only what is
# missing is installed; sudo is used when not running as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev libsqlite3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation2 poppler-utils
    fonts-noto-core
    libqrencode-dev zbar-tools
    xvfb xauth xdotool
    dbus-daemon at-spi2-core python3-pyatspi
    libsodium-dev
    qt6-serialport-dev libcups2-dev
    postgresql postgresql-contrib libpq-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
