#!/usr/bin/env bash
# The screen gallery: starts the real application once per preview launch of scripts/preview-arguments.txt on an X
# server in memory (Xvfb, with the openbox window manager), photographs the windows it shows with ImageMagick's
# `import` and writes build/screens/preview/<argument>.png (light) and <argument>-dark.png (dark; a line that forces an
# appearance itself gets its one picture) and an index page with every picture. Previews keep their data in a folder
# of their own, so the run leaves the user's data as it was.
#
# Usage: scripts/screens.sh [text]; with a text, only the launch lines that contain it.
#
# QUORVANE_BUILD_DIR picks a build that already holds the binary (default: a release build made here, as
# scripts/run.sh makes it); QUORVANE_SCREENS_DISPLAY the X display (default :9).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build/release}"
display="${QUORVANE_SCREENS_DISPLAY:-:9}"
binary="$build/QuorvaneApp/quorvane"
out="$build/screens/preview"

if [[ -z ${QUORVANE_BUILD_DIR:-} ]]; then
    "$root/scripts/install-dependencies.sh"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target quorvane
fi
for tool in Xvfb openbox import xdotool xprop convert; do
    command -v "$tool" >/dev/null || { echo "screens: $tool is missing (apt-get install xvfb openbox imagemagick xdotool x11-utils)" >&2; exit 1; }
done
[[ -x $binary ]] || { echo "screens: no binary at $binary" >&2; exit 1; }

mkdir -p "$out"
scratch="$(mktemp -d)"
server_pid=""
manager_pid=""
app_pid=""
cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n $manager_pid ]] && kill "$manager_pid" 2>/dev/null || true
    [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1440x900x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
    DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
DISPLAY="$display" openbox >"$scratch/openbox.log" 2>&1 &
manager_pid=$!
sleep 1

index="$out/index.html"
{
    echo '<!doctype html><meta charset="utf-8"><title>Quorvane previews</title>'
    echo '<style>body{font:14px sans-serif;background:#222;color:#eee}figure{display:inline-block;margin:12px;vertical-align:top}img{max-width:900px;border:1px solid #555}</style>'
    echo '<h1>Quorvane previews</h1>'
} >"$index"

filter="${1:-}"
failures=0
while IFS= read -r line; do
    [[ -z $line || $line == \#* ]] && continue
    [[ -n $filter && $line != *"$filter"* ]] && continue
    read -r -a launch <<<"$line"
    if [[ $line == *--preview-appearance-* ]]; then
        appearances=("")
    else
        appearances=(light dark)
    fi
    for appearance in "${appearances[@]}"; do
        arguments=("${launch[@]}")
        name="${launch[0]#--}"
        case $appearance in
        light) arguments+=(--preview-appearance-light) ;;
        dark) arguments+=(--preview-appearance-dark) name="$name-dark" ;;
        esac
        log="$out/$name.log"
        QT_QPA_PLATFORM=xcb DISPLAY="$display" QT_LOGGING_RULES='quorvane.*=true' ASAN_OPTIONS=detect_leaks=0 \
            "$binary" "${arguments[@]}" >"$log" 2>&1 &
        app_pid=$!
        for _ in $(seq 600); do
            grep -q 'preview_shown' "$log" && break
            kill -0 "$app_pid" 2>/dev/null || break
            sleep 0.1
    done
    # The popup's page transition and the first frames of its animations.
    sleep 1.5
    mapfile -t windows < <(DISPLAY="$display" xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true)
    shots=()
    titles=()
    for window in "${windows[@]}"; do
        # The tray's own invisible helper windows are a pixel or two wide.
        width=$(DISPLAY="$display" xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, size, "x"); print size[1]}')
        ((width > 32)) || continue
        shot="$scratch/$name-$window.png"
        DISPLAY="$display" import -window "$window" "$shot" 2>/dev/null && shots+=("$shot")
        titles+=("$(DISPLAY="$display" xprop -id "$window" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = //p')")
    done
    picture="$out/$name.png"
    if ((${#shots[@]} == 0)); then
        DISPLAY="$display" import -window root "$picture"
        echo "screens: ${arguments[*]} -> $picture (no window of its own: the whole screen)"
        failures=$((failures + 1))
    else
        convert "${shots[@]}" -background '#222222' -splice 16x0 +append -chop 16x0 "$picture"
        echo "screens: ${arguments[*]} -> $picture ${titles[*]}"
    fi
    kill -TERM "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    {
        echo "<figure><img src=\"$name.png\" alt=\"$name\"><figcaption><code>${arguments[*]}</code><br>"
        printf '%s<br>' "${titles[@]}" | sed 's/&/\&amp;/g; s/</\&lt;/g'
        echo "</figcaption></figure>"
    } >>"$index"
    done
done <"$root/scripts/preview-arguments.txt"

echo "screens: index at $index"
((failures == 0)) || { echo "screens: $failures preview(s) showed no window" >&2; exit 1; }
