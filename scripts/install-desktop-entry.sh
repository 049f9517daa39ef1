#!/usr/bin/env bash
# Registers a Quorvane binary with the desktop for this user: the desktop entry (which claims "quorvane:" links),
# the application icon (the SVG and, for menus that draw no SVG, its PNG renderings), the tray's symbolic icons, and
# the entry as the default handler of those links.
# Usage: install-desktop-entry.sh BINARY [ARGUMENT...]
# The arguments (the origins of the web service the app is to reach, for one) are written into the entry, so that a
# start from the desktop's menu or from a link reaches the same service as the run that installed it.
# Honours XDG_DATA_HOME and XDG_CONFIG_HOME.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="$(realpath "${1:?usage: install-desktop-entry.sh BINARY}")"
data="${XDG_DATA_HOME:-$HOME/.local/share}"
source_folder="$root/QuorvaneApp/app-shell/launch/xdg"

# A desktop entry's Exec holds the program unquoted only while its path has none of the characters the entry format
# reserves, and desktops' own launchers (xdg-open on a plain window manager among them) read only unquoted programs;
# a path that has some is reached through a link that has none. A "%" is written "%%".
plain_path='^[A-Za-z0-9_./+,:@=%-]+$'
program="$binary"
if [[ ! $program =~ $plain_path ]]; then
    program="$data/quorvane/bin/quorvane"
    if [[ ! $program =~ $plain_path ]]; then
        echo "install-desktop-entry.sh: neither $binary nor $program can be named in a desktop entry" >&2
        exit 1
    fi
    mkdir -p "$(dirname "$program")"
    ln -sfn "$binary" "$program"
fi
program="${program//%/%%}"
shift
command_line="$program"
for argument in "$@"; do
    # Written unquoted like the program, so only arguments free of the entry format's reserved characters.
    if [[ ! $argument =~ $plain_path ]]; then
        echo "install-desktop-entry.sh: the argument $argument cannot be written into a desktop entry" >&2
        exit 1
    fi
    command_line+=" ${argument//%/%%}"
done

mkdir -p "$data/applications" "$data/icons/hicolor/scalable/apps" "$data/icons/hicolor/symbolic/apps"
while IFS= read -r line; do
    if [[ $line == Exec=* ]]; then
        printf 'Exec=%s %%u\n' "$command_line"
    else
        printf '%s\n' "$line"
    fi
done <"$source_folder/quorvane.desktop" >"$data/applications/quorvane.desktop"
cp "$source_folder/quorvane.svg" "$data/icons/hicolor/scalable/apps/quorvane.svg"
# The tray icons, by name, so that the desktop's tray draws them in its panel's colour.
for icon in quorvane-symbolic quorvane-paused-symbolic; do
    cp "$source_folder/$icon.svg" "$data/icons/hicolor/symbolic/apps/$icon.svg"
done
for rendering in "$source_folder"/hicolor/*/apps/quorvane.png; do
    size_folder="$data/icons/hicolor/$(basename "$(dirname "$(dirname "$rendering")")")/apps"
    mkdir -p "$size_folder"
    cp "$rendering" "$size_folder/quorvane.png"
done

if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database -q "$data/applications" || true
fi
if command -v xdg-mime >/dev/null 2>&1; then
    xdg-mime default quorvane.desktop x-scheme-handler/quorvane
fi
