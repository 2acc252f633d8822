#!/usr/bin/env bash
# One fleet update of N simulated devices on this host, for farm-bench to time against one:
#   bench/fleet_scale.sh N            # default 512
#   farm-bench -n 3 --timeout 400 --vs 'bench/fleet_scale.sh 1' -- bench/fleet_scale.sh 512
# One `devsim --tcp 0 --devices N --wire` serves the N devices on loopback (127.0.0.1, one port
# each, each with the wire time of 115200 baud); `TCP_48260_Update --fleet LIST --parallel N
# FW FR PW PR` writes a 16 KiB firmware image and a 2 KiB parameter image to every one and reads
# both back. Exit 0 only when the updater ended 0 (every read-back equal to its image) with one
# line "OK" for each device. On standard error: the updater's seconds, processor time and peak
# resident memory (from GNU time), and devsim's processor time.
# SW48260_BIN_DIR names the programs' folder (build/bin unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${SW48260_BIN_DIR:-$(pwd)/build/bin}
N=${1:-512}
WORK=$(mktemp -d)
SIM_PID=
cleanup() {
    [ -n "$SIM_PID" ] && kill "$SIM_PID" 2>/dev/null && wait "$SIM_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# The same bytes on every run.
python3 -c "import random,sys; r=random.Random(1); sys.stdout.buffer.write(bytes(r.randrange(256) for _ in range(16384)))" >"$WORK/sim48260K.sim"
python3 -c "import random,sys; r=random.Random(2); sys.stdout.buffer.write(bytes(r.randrange(256) for _ in range(2048)))" >"$WORK/bank2.bin"

coproc SIM { exec "$BIN/devsim" --tcp 0 --devices "$N" --wire --no-stdin; }
SIM_PID=$SIM_PID
read -r -u "${SIM[0]}" _pty
: >"$WORK/list"
for _ in $(seq "$N"); do
    read -r -u "${SIM[0]}" word port
    [ "$word" = tcp ] || { echo "devsim did not say its ports" >&2; exit 1; }
    echo "127.0.0.1:$port" >>"$WORK/list"
done

status=0
/usr/bin/time -f '%e %U %S %M' -o "$WORK/time" "$BIN/TCP_48260_Update" --fleet "$WORK/list" \
    --parallel "$N" FW FR PW PR "$WORK/sim48260K.sim" "$WORK/bank2.bin" >"$WORK/out" 2>"$WORK/err" || status=$?
read -r seconds user system kb <"$WORK/time"
ok=$(grep -c 'INIT : OK  FIRMWARE : OK  PROJECT : OK' "$WORK/out" || true)
devsim_cpu=$(awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) / hz }' "/proc/$SIM_PID/stat")
awk -v n="$N" -v st="$status" -v ok="$ok" -v s="$seconds" -v u="$user" -v y="$system" -v kb="$kb" -v d="$devsim_cpu" \
    'BEGIN { printf "%d devices: exit %d, %d OK, %.2f s, updater CPU %.2f s, peak RSS %.1f MB, devsim CPU %.2f s\n", n, st, ok, s, u + y, kb / 1024, d }' >&2
[ "$status" -eq 0 ] && [ "$ok" -eq "$N" ]
