#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them. Not part of the test command.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build/bench}"

"$root/scripts/install-dependencies.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target quorvane-benchmarks quorvane-web-benchmarks
"$build/bench/quorvane-benchmarks" "$@"
"$build/bench/quorvane-web-benchmarks" "$@"
