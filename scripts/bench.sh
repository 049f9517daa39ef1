#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them. Not part of the test command.
#
# With --process it measures the whole app instead: start to tray icon, idle memory and idle CPU of a release
# `quorvane` beside bare Qt programs measured in the same run, on an X server in memory (Xvfb, display
# QUORVANE_BENCH_DISPLAY, :56 unless set) with a private D-Bus session and keyring. The remaining arguments go to
# the measuring program (--runs=N; --app=PATH measures another build of the app, an older one for instance).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build/bench}"
build_type="${QUORVANE_BENCH_BUILD_TYPE:-Release}"

"$root/scripts/install-dependencies.sh"
# The measured app asks a release feed on this computer that refuses connections: a bench reaches no outside service.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DQUORVANE_BUILD_TESTS=OFF \
    -DQUORVANE_BUILD_BENCHMARKS=ON -DQUORVANE_UPDATE_FEED_URL=http://127.0.0.1:9/releases/linux/feed.json >/dev/null

if [[ "${1:-}" != "--process" ]]; then
    cmake --build "$build" --target quorvane-benchmarks quorvane-web-benchmarks quorvane-idle-peer-benchmarks
    "$build/bench/quorvane-benchmarks" "$@"
    "$build/bench/quorvane-web-benchmarks" "$@"
    exec "$build/bench/quorvane-idle-peer-benchmarks" "$@"
fi
shift

cmake --build "$build" --target quorvane-process-benchmarks
display="${QUORVANE_BENCH_DISPLAY:-:56}"
if [[ -e "/tmp/.X11-unix/X${display#:}" ]]; then
    echo "display $display is in use; set QUORVANE_BENCH_DISPLAY to a free one" >&2
    exit 1
fi
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break
    sleep 0.05
done

arguments=("--app=$build/QuorvaneApp/quorvane")
arguments+=("$@")
DISPLAY="$display" "$root/scripts/with-test-keyring.sh" "$build/bench/process/quorvane-process-bench" "${arguments[@]}"
