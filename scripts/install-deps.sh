#!/usr/bin/env bash
# Installs the Debian 12 packages the client, its emulator and its tests need.
# Idempotent: installs only what is missing.
set -euo pipefail

PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    qt6-webengine-dev qt6-httpserver-dev qt6-websockets-dev qtkeychain-qt6-dev
    libqt6sql6-sqlite qt6-charts-dev
    zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
    qt6-wayland weston trayer
    ngircd xvfb xauth x11-utils xrestop imagemagick openbox xdotool qt6-translations-l10n
    fonts-wine fonts-dejavu-core curl python3 python3-icalendar dbus-daemon
    dpkg-dev file desktop-file-utils appstream lintian man-db faketime
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
# ngircd starts a system service on install; the tests run their own instance.
if command -v systemctl >/dev/null 2>&1; then
    $SUDO systemctl disable --now ngircd >/dev/null 2>&1 || true
fi
