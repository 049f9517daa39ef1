#!/usr/bin/env bash
# Installs what is missing, builds Quorvane in release mode and starts it with the given arguments. Unless the
# arguments name the app's own --api-origin or --website-origin, the local web service (quorvane-web) is started
# first, or reused when one already answers on its port, and the app is pointed at it; it stays up when the app quits.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build/release}"
web_port="${QUORVANE_WEB_PORT:-28220}"

uses_own_origins=false
for argument in "$@"; do
    case "$argument" in
    --api-origin=* | --website-origin=*) uses_own_origins=true ;;
    esac
done

"$root/scripts/install-dependencies.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_BUILD_TESTS=OFF >/dev/null
targets=(quorvane)
if ! $uses_own_origins; then
    targets+=(quorvane-web)
fi
cmake --build "$build" --target "${targets[@]}"
binary="$build/QuorvaneApp/quorvane"

# The user ids of the sockets listening where 127.0.0.1's port would bind (loopback or any address, IPv4 or IPv6),
# from the kernel's socket tables.
port_listeners() {
    local port_hex
    port_hex=$(printf '%04X' "$web_port")
    awk -v port="$port_hex" 'FNR > 1 && $4 == "0A" {
        split($2, local_address, ":")
        if (toupper(local_address[2]) != port) next
        address = toupper(local_address[1])
        if (address == "0100007F" || address ~ /^0+$/ || address == "00000000000000000000000001000000" ||
            address == "0000000000000000FFFF00000100007F") print $8
    }' /proc/net/tcp /proc/net/tcp6 2>/dev/null | sort -u
}

# Stops when another user listens on the port: their process would receive the app's session and data.
refuse_foreign_listener() {
    local user
    for user in $(port_listeners); do
        if [[ $user != "$(id -u)" ]]; then
            echo "Port $web_port on 127.0.0.1 is taken by another user's process (user id $user); choose another" \
                "port with QUORVANE_WEB_PORT=N." >&2
            exit 1
        fi
    done
}

# Whether this user's quorvane-web answers on the port. Bash's own TCP, so a fresh machine needs no HTTP client.
service_answers() {
    local reply
    refuse_foreign_listener
    reply=$( (exec 3<>"/dev/tcp/127.0.0.1/$web_port" &&
        printf 'GET /api/v1/service HTTP/1.0\r\nHost: 127.0.0.1:%s\r\n\r\n' "$web_port" >&3 &&
        timeout 2 cat <&3) 2>/dev/null) || true
    [[ $reply == *'"service":"quorvane-web"'* ]]
}

origin_arguments=()
if ! $uses_own_origins; then
    if ! service_answers; then
        log="${XDG_STATE_HOME:-$HOME/.local/state}/quorvane/quorvane-web.log"
        mkdir -p "$(dirname "$log")"
        # A session of its own, so that quitting the app leaves the service for the next start.
        setsid "$build/QuorvaneWeb/quorvane-web" --port="$web_port" >>"$log" 2>&1 </dev/null &
        service=$!
        for _ in $(seq 100); do
            if service_answers || ! kill -0 "$service" 2>/dev/null; then
                break
            fi
            sleep 0.1
        done
        if ! service_answers; then
            echo "quorvane-web did not start on port $web_port; its log ($log) ends:" >&2
            tail -n 5 "$log" >&2
            exit 1
        fi
    fi
    origin="http://127.0.0.1:$web_port"
    origin_arguments=(--api-origin="$origin" --website-origin="$origin")
fi

# Register the "quorvane" URL scheme and the icon for this user so the browser's sign-in callback and the blocked
# page's links reach this build. The entry points at the binary just built, with the origins of this run: a start
# from the desktop's menu or from a link then reaches the same web service as this one.
entry_arguments=("${origin_arguments[@]}")
for argument in "$@"; do
    case "$argument" in
    --api-origin=* | --website-origin=*) entry_arguments+=("$argument") ;;
    esac
done
"$root/scripts/install-desktop-entry.sh" "$binary" "${entry_arguments[@]}"

exec "$binary" "${origin_arguments[@]}" "$@"
