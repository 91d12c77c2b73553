#!/bin/sh
# Runs one test program in a fresh home, XDG folders and working directory, on a private
# session bus whose secret store is unlocked with a random password. Nothing of the user's
# own desktop is touched, and tests cannot see each other's files.
set -eu

root=$(mktemp -d "${TMPDIR:-/tmp}/corvane-test.XXXXXX")
cleanup() { rm -rf "$root"; }
trap cleanup EXIT INT TERM

export HOME="$root/home"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$root/runtime"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$HOME/Downloads" "$root/work"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$root/work"

status=0
dbus-run-session -- sh -c '
    head -c 24 /dev/urandom | base64 | tr -d "\n" |
        gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    exec "$@"' sh "$@" || status=$?
exit "$status"
