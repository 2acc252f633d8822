#!/usr/bin/env bash
# What a newcomer waits for, measured from fresh clones of several commits side by side:
#   bench/first_hour.sh CORES REV [CORES REV ...]
# e.g. bench/first_hour.sh 10,11 046f10a 12,13 main
# Each REV gets fresh clones of this repository and its own cores (taskset), all revisions at
# once, so they share the machine's memory and disk alike. For each: the time until
# `bash scripts/run` starts the configurator (offscreen, so no display is needed; the window is
# ended once it is up), then the time of `bash scripts/test` in a second fresh clone. ccache is
# off: a newcomer has none. The dependencies must be installed already (scripts/install-deps).
# Last, the machine's yardstick: one translation unit that includes QtWidgets, on one core.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
[ $# -ge 2 ] && [ $(($# % 2)) -eq 0 ] || { echo "usage: $0 CORES REV [CORES REV ...]" >&2; exit 2; }
WORK=$(mktemp -d)
trap 'pkill -f "$WORK/" 2>/dev/null || true; rm -rf "$WORK"' EXIT
export CCACHE_DISABLE=1 QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY

now() { date +%s.%N; }

# Seconds from `bash scripts/run` to a running configurator; the configurator is then ended.
time_run() {
    local dir=$1 cores=$2 start pid
    start=$(now)
    (cd "$dir" && exec taskset -c "$cores" bash scripts/run >"$dir.run.log" 2>&1) &
    pid=$!
    # scripts/run ends in exec: the process becomes the configurator.
    until [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$dir/build/bin/SW48260" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "scripts/run in $dir ended before the window: see $dir.run.log" >&2
            tail -5 "$dir.run.log" >&2
            return 1
        fi
        sleep 0.2
    done
    awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.0f", b - a }'
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

time_test() {
    local dir=$1 cores=$2 start rc=0
    start=$(now)
    (cd "$dir" && taskset -c "$cores" bash scripts/test >"$dir.test.log" 2>&1) || rc=$?
    awk -v a="$start" -v b="$(now)" -v rc="$rc" 'BEGIN { printf "%.0f%s", b - a, (rc ? " (failed)" : "") }'
}

measure() {
    local cores=$1 rev=$2 name=$3 r t
    git clone -q --no-hardlinks "$ROOT" "$WORK/$name.run"
    git -C "$WORK/$name.run" checkout -q "$rev"
    git clone -q --no-hardlinks "$ROOT" "$WORK/$name.test"
    git -C "$WORK/$name.test" checkout -q "$rev"
    r=$(time_run "$WORK/$name.run" "$cores") || r="failed"
    t=$(time_test "$WORK/$name.test" "$cores")
    echo "$rev ($(git -C "$ROOT" rev-parse --short "$rev")) on cores $cores: scripts/run to the window ${r} s, scripts/test ${t} s" >"$WORK/$name.result"
}

i=0
while [ $# -gt 0 ]; do
    measure "$1" "$2" "m$i" &
    shift 2
    i=$((i + 1))
done
wait
cat "$WORK"/m*.result

# The yardstick: one source that includes QtWidgets, compiled as the build compiles (Release).
cat >"$WORK/yardstick.cpp" <<'EOF'
#include <QtWidgets>
int main(int argc, char **argv) { QApplication app(argc, argv); QLabel label("x"); label.show(); return 0; }
EOF
start=$(now)
taskset -c 0 c++ -std=c++20 -fPIC -O3 -DNDEBUG $(pkg-config --cflags Qt6Widgets) -c "$WORK/yardstick.cpp" -o "$WORK/yardstick.o"
awk -v a="$start" -v b="$(now)" 'BEGIN { printf "one translation unit with QtWidgets, one core: %.1f s\n", b - a }'
