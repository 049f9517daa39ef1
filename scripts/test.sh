#!/usr/bin/env bash
# Checks the include rules (scripts/check-floors.py), installs what is missing, builds everything with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test through ctest. With --release first, builds the
# RelWithDebInfo configuration users run instead (without sanitizers, in build/release-test) and runs every test there
# once. Extra arguments go to ctest (for example -R ledger).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${QUORVANE_JOBS:-$(nproc)}"

release=false
if [[ "${1:-}" == --release ]]; then
    release=true
    shift
fi
if $release; then
    build="${QUORVANE_BUILD_DIR:-$root/build/release-test}"
    configuration=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_SANITIZE=OFF)
else
    build="${QUORVANE_BUILD_DIR:-$root/build/test}"
    configuration=(-DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON)
fi

"$root/scripts/install-dependencies.sh" --tests

# The include rules go first: a file that includes a higher floor, or a new include cycle between folders, fails the
# run before anything builds.
if ! floors="$(python3 "$root/scripts/check-floors.py")"; then
    grep -E '^(folder cycles|failure):' <<<"$floors" >&2
    exit 1
fi

# Let ccache share results between checkouts in different folders.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

cmake -S "$root" -B "$build" -G Ninja "${configuration[@]}" -DQUORVANE_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"
# The QML is the same in both configurations; the default run lints it.
# The target list is read whole: grep -q would stop at the first match and, under pipefail, the listing's broken pipe
# would skip the lint.
if ! $release && cmake --build "$build" --target help | grep '^all_qmllint:' >/dev/null; then
    cmake --build "$build" --target all_qmllint
fi
cd "$build"
# The tests run in a private D-Bus session with a throwaway keyring, so the keychain tests use a real Secret Service.
"$root/scripts/with-test-keyring.sh" ctest --output-on-failure -j "$jobs" "$@"
