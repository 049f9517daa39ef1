#!/usr/bin/env bash
# Runs a command inside a private D-Bus session that has an unlocked, throwaway GNOME Keyring, so that tests reach a
# real Secret Service without touching the user's own keyring or session. The keyring lives in a temporary folder
# that is removed afterwards. Tests that need it learn from QUORVANE_REQUIRE_TEST_KEYRING that it must be there. The bus
# starts no service on demand (test-session-bus.conf), so what the machine has installed (a notification daemon, the
# desktop portals) never answers a test. Run outside a desktop session (no XDG_RUNTIME_DIR), the command gets the
# keyring's private runtime directory, removed with it.
set -euo pipefail

if [[ "${QUORVANE_TEST_KEYRING_SESSION:-}" != 1 ]]; then
    export QUORVANE_TEST_KEYRING_SESSION=1
    exec dbus-run-session --config-file="$(dirname "${BASH_SOURCE[0]}")/test-session-bus.conf" -- "$0" "$@"
fi

# The daemon leaves by itself when the private session bus closes at the end of dbus-run-session.
keyring_home="$(mktemp -d)"
trap 'rm -rf "$keyring_home"' EXIT
mkdir -m 700 "$keyring_home/data" "$keyring_home/runtime"

# The daemon creates its login keyring from the password on standard input; an empty one would leave it locked.
password="$(head -c 24 /dev/urandom | base64)"
printf '%s' "$password" | env XDG_DATA_HOME="$keyring_home/data" XDG_RUNTIME_DIR="$keyring_home/runtime" \
    gnome-keyring-daemon --unlock --components=secrets >/dev/null
unset password

# Without a session's runtime directory, Qt makes one in the temporary directory ("runtime-$USER") that outlives the
# run; the tests get this private one instead, which goes with the keyring.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    export XDG_RUNTIME_DIR="$keyring_home/runtime"
fi

export QUORVANE_REQUIRE_TEST_KEYRING=1
# Where the daemon keeps its keyring files, for tests that prove a run left them as they were.
export QUORVANE_TEST_KEYRING_DIR="$keyring_home/data/keyrings"
"$@"
