#!/usr/bin/env bash
# Installs what is missing, builds Quorvane in release mode and starts it with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build/release}"

"$root/scripts/install-dependencies.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target quorvane
exec "$build/QuorvaneMac/quorvane" "$@"
