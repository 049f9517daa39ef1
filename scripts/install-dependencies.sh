#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Quorvane need, skipping those present.
# With --tests it adds what only the tests use: Debian's Chromium for the browser end-to-end tests, an X server in
# memory (Xvfb) with a window manager (Openbox) for the browser a person starts on a desktop, zbar's scanner, which
# reads back the QR codes the views draw, the desktop-entry validator, and a Wayland compositor without a screen
# (Weston) with its Xwayland for the tests of the app's windows on a Wayland desktop.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache lld pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-tools-dev qt6-tools-dev-tools
    qt6-svg-dev qt6-websockets-dev qt6-5compat-dev qt6-qpa-plugins qt6-wayland
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-window
    qml6-module-qtqml qml6-module-qtquick-templates qml6-module-qtquick-shapes qml6-module-qtqml-workerscript
    qml6-module-qt5compat-graphicaleffects breeze-icon-theme
    qcoro-qt6-dev libqrencode-dev nlohmann-json3-dev libsqlite3-dev libssl-dev libxcb1-dev
    libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
    dbus-daemon gnome-keyring xdg-utils
)
if [[ "${1:-}" == "--tests" ]]; then
    packages+=(chromium fonts-liberation zbar-tools xvfb openbox desktop-file-utils weston xwayland)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    if [[ $(id -u) -ne 0 ]]; then
        sudo=sudo
    else
        sudo=
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
