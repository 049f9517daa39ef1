#!/usr/bin/env bash
# The screen gallery: starts the real application once per preview launch of scripts/preview-arguments.txt on an X
# server in memory (Xvfb, with the openbox window manager and, when installed, the trayer system tray), photographs
# the windows it shows with ImageMagick's `import` and writes build/screens/preview/<argument>.png (light) and
# <argument>-dark.png (dark; a line that forces an appearance itself gets its one picture) and an index page with
# every picture. Previews keep their data in a folder of their own, so the run leaves the user's data as it was.
#
# Usage: scripts/screens.sh [text]; with a text, only the launch lines that contain it.
#
# QUORVANE_BUILD_DIR picks a build that already holds the binary (default: a release build made here, as
# scripts/run.sh makes it); QUORVANE_SCREENS_DISPLAY the first X display (default :9); QUORVANE_SCREENS_JOBS how many
# launches run at once, each on an X server of its own on the displays after the first (default 1);
# QUORVANE_SCREENS_LAUNCH_SECONDS how long a launch may take to show its preview (default 600: a sanitizer build on a
# loaded machine is slow); QUORVANE_SCREENS_OUT the folder for the pictures (default: screens/preview in the build).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build/release}"
first_display="${QUORVANE_SCREENS_DISPLAY:-:9}"
jobs="${QUORVANE_SCREENS_JOBS:-1}"
launch_seconds="${QUORVANE_SCREENS_LAUNCH_SECONDS:-600}"
# A window that still changes this long after its preview has shown (an endless animation) is taken as it is then; on a
# loaded machine a sanitizer build paints its popup page a minute or more after it has shown.
paint_seconds=300
# Processor time (in ticks of 10 ms) a process may use in one round of pictures and still count as quiet.
quiet_ticks=5
# Rounds in a row in which every picture changed: a window that never stops changing runs an endless animation (the
# daily recap's breathing flame), and any of its frames shows the page. A page that a loaded machine paints late
# changes once and then stands still, so it never makes such a run.
looping_rounds=5
binary="$build/QuorvaneApp/quorvane"
out="${QUORVANE_SCREENS_OUT:-$build/screens/preview}"

if [[ -z ${QUORVANE_BUILD_DIR:-} ]]; then
    "$root/scripts/install-dependencies.sh"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target quorvane
fi
for tool in Xvfb openbox import xdotool xprop convert identify; do
    command -v "$tool" >/dev/null || { echo "screens: $tool is missing (apt-get install xvfb openbox imagemagick xdotool x11-utils)" >&2; exit 1; }
done
[[ -x $binary ]] || { echo "screens: no binary at $binary" >&2; exit 1; }
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "screens: QUORVANE_SCREENS_JOBS must be a positive number" >&2; exit 1; }

mkdir -p "$out"
scratch="$(mktemp -d)"
lane_pids=()
cleanup() {
    for pid in "${lane_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# The lines to photograph, numbered so that the gallery keeps the list's order whichever lane takes a line.
filter="${1:-}"
lines=()
while IFS= read -r line; do
    [[ -z $line || $line == \#* ]] && continue
    [[ -n $filter && $line != *"$filter"* ]] && continue
    lines+=("$line")
done <"$root/scripts/preview-arguments.txt"

# Starts Xvfb, openbox and the tray on a display and returns once the window manager has taken the screen.
start_desktop() {
    local display=$1
    Xvfb "$display" -screen 0 1440x900x24 -nolisten tcp >"$scratch/xvfb$display.log" 2>&1 &
    desktop_pids+=($!)
    for _ in $(seq 100); do
        DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break
        sleep 0.1
    done
    DISPLAY="$display" openbox >"$scratch/openbox$display.log" 2>&1 &
    desktop_pids+=($!)
    for _ in $(seq 100); do
        DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    if command -v trayer >/dev/null; then
        DISPLAY="$display" trayer --edge top --align right --widthtype request --height 28 --SetDockType true \
            --transparent false --tint 0x333333 >"$scratch/trayer$display.log" 2>&1 &
        desktop_pids+=($!)
        for _ in $(seq 100); do
            DISPLAY="$display" xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q 'window id' && break
            sleep 0.1
        done
    fi
}

# The windows of a process worth a picture: mapped, and wider than the tray's own helper windows (a pixel or two).
shown_windows() {
    local display=$1 pid=$2
    DISPLAY="$display" xdotool search --all --onlyvisible --pid "$pid" --name ".*" getwindowgeometry --shell %@ 2>/dev/null \
        | awk -F= '$1 == "WINDOW" {window = $2} $1 == "WIDTH" && $2 > 32 {print window}' || true
}

# Sets a process's shown windows side by side from the left edge when any two of them overlap: the onboarding window
# opens in the middle of the screen, under the popup at the top right, and a window's picture is what the screen shows
# in its place.
set_apart() {
    local display=$1 x=16 window left top width height overlapping=0
    local -a boxes=()
    shift
    for window in "$@"; do
        eval "$(DISPLAY="$display" xdotool getwindowgeometry --shell "$window" 2>/dev/null | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/local \1=/p')"
        for box in "${boxes[@]}"; do
            read -r left top width height <<<"$box"
            ((X < left + width && left < X + WIDTH && Y < top + height && top < Y + HEIGHT)) && overlapping=1
        done
        boxes+=("$X $Y $WIDTH $HEIGHT")
    done
    ((overlapping)) || return 0
    for window in "$@"; do
        DISPLAY="$display" xdotool windowmove "$window" "$x" 40 2>/dev/null || true
        x=$((x + $(DISPLAY="$display" xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p') + 16))
    done
}

# The processor time a process has used so far, in clock ticks.
processor_ticks() {
    awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0
}

# Photographs every shown window of a process until it has painted them and gone quiet, or until the bound. A window
# is mapped before its first frame, and the popup builds its page and tray after it opens, partly on timers; so the
# pictures count once none is one colour, the window list has stayed the same, and each picture has either stayed the
# same over several rounds or changed in each of many rounds in a row (an endless animation, which keeps the process
# busy). Without such an animation the still rounds must also be ones in which the process used next to no processor
# time (a process starved by a loaded machine still gets some, and is not taken for one that has finished drawing; an
# idle one still runs its clock ticks). Leaves the pictures in "$2-<window>.png" and prints the windows, or nothing
# when none was painted.
photograph_when_painted() {
    local display=$1 prefix=$2 pid=$3 window shot colours sum settled looping ticks last_ticks quiet_rounds=0
    local deadline=$((SECONDS + paint_seconds))
    # Per window: its last picture's sum, and for how many rounds in a row it stayed the same or changed.
    local -A sums=() still=() moving=()
    local windows=() painted=() last_windows=""
    last_ticks=$(processor_ticks "$pid")
    while :; do
        mapfile -t windows < <(shown_windows "$display" "$pid")
        if [[ ${windows[*]} != "$last_windows" ]]; then
            set_apart "$display" "${windows[@]}"
            sums=() still=() moving=()
        fi
        painted=()
        for window in "${windows[@]}"; do
            shot="$prefix-$window.png"
            if ! DISPLAY="$display" import -window "$window" "$shot.new.png" 2>/dev/null; then
                still[$window]=0 moving[$window]=0
                continue
            fi
            mv "$shot.new.png" "$shot"
            # The number of colours and the pixels' signature, in one start of ImageMagick (each takes a while).
            read -r colours sum < <(identify -format '%k %#\n' "$shot")
            if ((${colours:-0} <= 1)); then
                still[$window]=0 moving[$window]=0
                continue
            fi
            painted+=("$window")
            if [[ $sum == "${sums[$window]:-}" ]]; then
                still[$window]=$((${still[$window]:-0} + 1))
                moving[$window]=0
            elif [[ -n ${sums[$window]:-} ]]; then
                still[$window]=0
                moving[$window]=$((${moving[$window]:-0} + 1))
            fi
            sums[$window]=$sum
        done
        # Settled: every window painted, and each either the same for three rounds or changing for many.
        settled=$((${#windows[@]} > 0 && ${#painted[@]} == ${#windows[@]}))
        looping=0
        for window in "${windows[@]}"; do
            if ((${still[$window]:-0} >= 3)); then
                continue
            elif ((${moving[$window]:-0} >= looping_rounds)); then
                looping=1
            else
                settled=0
            fi
        done
        ticks=$(processor_ticks "$pid")
        if ((ticks - last_ticks <= quiet_ticks)); then
            quiet_rounds=$((quiet_rounds + 1))
        else
            quiet_rounds=0
        fi
        # An animation keeps the processor busy; without one, the rounds must have been quiet too.
        ((settled && (looping || quiet_rounds >= 3))) && break
        last_windows=${windows[*]}
        last_ticks=$ticks
        if ((SECONDS >= deadline)) || ! kill -0 "$pid" 2>/dev/null; then
            break
        fi
        sleep 0.5
    done
    ((${#painted[@]} == 0)) || printf '%s\n' "${painted[@]}"
}

# Photographs one appearance of one launch line; writes its log line, its index figure and, on failure, a mark.
photograph_launch() {
    local display=$1 number=$2 appearance=$3
    local -a launch arguments
    read -r -a launch <<<"${lines[number]}"
    arguments=("${launch[@]}")
    local name="${launch[0]#--}"
    case $appearance in
    light) arguments+=(--preview-appearance-light) ;;
    dark) arguments+=(--preview-appearance-dark) name="$name-dark" ;;
    esac
    # Light before dark in the gallery.
    local order=0
    case $appearance in light) order=1 ;; dark) order=2 ;; esac
    local log="$out/$name.log" result
    result="$scratch/result-$(printf '%03d' "$number")-$order"
    local started=$SECONDS
    QT_QPA_PLATFORM=xcb DISPLAY="$display" QT_LOGGING_RULES='quorvane.*=true' ASAN_OPTIONS=detect_leaks=0 \
        QUORVANE_MEMORY_LIMIT_MB=4096 "$binary" "${arguments[@]}" >"$log" 2>&1 &
    app_pid=$!
    local deadline=$((SECONDS + launch_seconds))
    until grep -qs 'preview_shown' "$log"; do
        kill -0 "$app_pid" 2>/dev/null || break
        ((SECONDS < deadline)) || break
        sleep 0.2
    done
    local shown_after=$((SECONDS - started))
    local -a windows shots titles
    mapfile -t windows < <(photograph_when_painted "$display" "$scratch/$name" "$app_pid")
    shots=()
    titles=()
    for window in "${windows[@]}"; do
        shots+=("$scratch/$name-$window.png")
        titles+=("$(DISPLAY="$display" xprop -id "$window" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = //p')")
    done
    local picture="$out/$name.png"
    if ((${#shots[@]} == 0)); then
        DISPLAY="$display" import -window root "$picture"
        echo "screens: ${arguments[*]} -> $picture (no painted window of its own after ${shown_after}s: the whole screen)" >"$result.line"
        touch "$result.failed"
    else
        # Windows of different heights sit side by side, centred, on a grey that no window paints.
        convert "${shots[@]}" -background '#808080' -splice 16x0 -gravity center +append +gravity -chop 16x0 +repage \
            "$picture"
        echo "screens: ${arguments[*]} -> $picture ${titles[*]} (shown after ${shown_after}s)" >"$result.line"
    fi
    kill -TERM "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    {
        echo "<figure><img src=\"$name.png\" alt=\"$name\"><figcaption><code>${arguments[*]}</code><br>"
        printf '%s<br>' "${titles[@]}" | sed 's/&/\&amp;/g; s/</\&lt;/g'
        echo "</figcaption></figure>"
    } >"$result.html"
    cat "$result.line"
}

# One lane: a desktop of its own and every jobs-th line from its first.
run_lane() {
    local lane=$1 number
    local display=":$((${first_display#:} + lane))"
    desktop_pids=()
    app_pid=""
    trap 'kill ${app_pid:-} "${desktop_pids[@]}" 2>/dev/null || true' EXIT
    trap 'exit 143' TERM INT
    start_desktop "$display"
    for ((number = lane; number < ${#lines[@]}; number += jobs)); do
        if [[ ${lines[number]} == *--preview-appearance-* ]]; then
            photograph_launch "$display" "$number" ""
        else
            photograph_launch "$display" "$number" light
            photograph_launch "$display" "$number" dark
        fi
    done
}

for ((lane = 0; lane < jobs; lane++)); do
    run_lane "$lane" &
    lane_pids+=($!)
done
for pid in "${lane_pids[@]}"; do
    wait "$pid" || true
done
lane_pids=()

index="$out/index.html"
{
    echo '<!doctype html><meta charset="utf-8"><title>Quorvane previews</title>'
    echo '<style>body{font:14px sans-serif;background:#222;color:#eee}figure{display:inline-block;margin:12px;vertical-align:top}img{max-width:900px;border:1px solid #555}</style>'
    echo '<h1>Quorvane previews</h1>'
    cat "$scratch"/result-*.html 2>/dev/null || true
} >"$index"

failures=$(find "$scratch" -name 'result-*.failed' | wc -l)
echo "screens: index at $index"
((failures == 0)) || { echo "screens: $failures preview(s) painted no window" >&2; exit 1; }
