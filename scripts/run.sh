#!/usr/bin/env bash
# Installs what is missing, builds Quorvane in release mode and starts it with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build/release}"

"$root/scripts/install-dependencies.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target quorvane
binary="$build/QuorvaneMac/quorvane"

# Register the "quorvane" URL scheme for this user so the browser's sign-in callback and the blocked page's links reach
# this build. The entry points at the binary just built.
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$applications"
escaped_binary=$(printf '%s' "$binary" | sed 's/[\\"`$]/\\&/g')
while IFS= read -r line; do
    if [[ $line == Exec=* ]]; then
        printf 'Exec="%s" %%u\n' "$escaped_binary"
    else
        printf '%s\n' "$line"
    fi
done <"$root/QuorvaneMac/app-shell/xdg/quorvane.desktop" >"$applications/quorvane.desktop"
if command -v xdg-mime >/dev/null 2>&1; then
    xdg-mime default quorvane.desktop x-scheme-handler/quorvane || true
fi

exec "$binary" "$@"
