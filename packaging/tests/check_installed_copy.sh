#!/usr/bin/env bash
# The build folder $1 installed with cmake --install into a DESTDIR, then started as a new user
# would: first with a HOME on a small tmpfs that the language files do not fit, then with room.
# Nothing may appear beside the program, and the second start completes the language folder.
# Mounting needs root, so this also is the run as root, who could write into the program's bin.
set -euo pipefail
build=$(cd "$1" && pwd)
if [ "$(id -u)" -ne 0 ]; then echo "SKIP: mounting a tmpfs needs root"; exit 77; fi
tmp=$(mktemp -d)
home=$tmp/home
mkdir -p "$home"
pid=
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
    mountpoint -q "$home" && umount "$home"
    rm -rf "$tmp"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR=$tmp/root cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }
bin=$tmp/root/usr/bin
shipped=$tmp/root/usr/share/SW48260/LANGUAGE
[ -x "$bin/SW48260" ] && [ -d "$shipped" ] || { echo "FAIL: no program or no language files installed" >&2; exit 1; }
# cmake logs a file before it copies it: only a mark made afterwards is older than every installed file.
touch "$tmp/installed"
before=$(ls -A "$bin")
data=$home/.local/share/SW48260

# Starts the windows and stops them once `ready` (a shell test) holds, at most 20 seconds on.
start_until() {
    local ready=$1
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
        "$bin/SW48260" >"$tmp/out" 2>"$tmp/err" &
    pid=$!
    for _ in $(seq 200); do
        eval "$ready" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
}

mount -t tmpfs -o size=48k tmpfs "$home"
start_until 'grep -q "SW48260: " "$tmp/err"'
grep -q "SW48260: " "$tmp/err" || fail "a full HOME: no warning that the language files were not copied"
[ ! -e "$data/LANGUAGE" ] || fail "a full HOME: a LANGUAGE folder was left, so no later start would copy again"
[ -z "$(ls -A "$data" | grep '^\.LANGUAGE-' || true)" ] || fail "a full HOME: the half copy stayed"
[ -d "$data/PROJECTS" ] || fail "PROJECTS is not in $data"

# Room again (the tmpfs keeps what it holds): the next start copies every file.
mount -o remount,size=4m "$home"
start_until '[ -d "$data/LANGUAGE" ]'
diff -r "$shipped" "$data/LANGUAGE" >"$tmp/diff" || fail "LANGUAGE after the second start: $(cat "$tmp/diff")"

[ "$(ls -A "$bin")" = "$before" ] || fail "written beside the program: $(ls -A "$bin" | tr '\n' ' ')"
[ -z "$(find "$tmp/root" -newer "$tmp/installed" -print -quit)" ] ||
    fail "written into the installed tree: $(find "$tmp/root" -newer "$tmp/installed" | head -3)"

[ "$failures" -eq 0 ] || exit 1
echo "installed copy: nothing beside the program, language files complete after the second start"
