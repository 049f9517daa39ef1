#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test through ctest. Extra arguments go to ctest (for example -R ledger).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build/test}"
jobs="${QUORVANE_JOBS:-$(nproc)}"

"$root/scripts/install-dependencies.sh" --tests

# Let ccache share results between checkouts in different folders.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"
if cmake --build "$build" --target help | grep -q '^all_qmllint:'; then
    cmake --build "$build" --target all_qmllint
fi
cd "$build"
# The tests run in a private D-Bus session with a throwaway keyring, so the keychain tests use a real Secret Service.
"$root/scripts/with-test-keyring.sh" ctest --output-on-failure -j "$jobs" "$@"
