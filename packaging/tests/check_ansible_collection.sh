#!/usr/bin/env bash
# The Ansible collection built, installed offline into a folder of its own and played against
# eight simulated converters, each its own loopback address and configuration: the first run
# changes all, the second none, and so with a firmware; check mode with one configuration
# changed shows its diff and writes nothing; a silent device and two faulty hosts fail alone;
# the canary wave stops the play; converter_info reports the SHA-256 and the differences.
# Frames are counted in each device's --verbose account: "cmd 03" is a read, every other
# command writes or erases.
#
# Usage: check_ansible_collection.sh SOURCE_ROOT BIN_DIR
set -uo pipefail
src=$(cd "$1" && pwd) bin=$(cd "$2" && pwd)
for tool in ansible-galaxy ansible-playbook ansible-doc; do
    command -v $tool >/dev/null || { echo "FAIL: $tool not found: scripts/install-deps installs ansible-core" >&2; exit 1; }
done
tmp=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
must() { "$@" >"$tmp/last.log" 2>&1 || { cat "$tmp/last.log" >&2; echo "FAIL: $*" >&2; exit 1; }; }

export HOME=$tmp/home ANSIBLE_LOCAL_TEMP=$tmp/ansible-local ANSIBLE_COLLECTIONS_PATH=$tmp/collections
export ANSIBLE_FORKS=12 ANSIBLE_CALLBACKS_ENABLED=ansible.builtin.tree ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0
export QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"

must ansible-galaxy collection build "$src/packaging/ansible" --output-path "$tmp/dist"
must ansible-galaxy collection install --offline -p "$tmp/collections" "$tmp"/dist/vexlor-sw48260-*.tar.gz
ansible-doc -l vexlor.sw48260 >"$tmp/doc.txt" 2>&1
for m in converter_update converter_info; do
    grep -q "^vexlor.sw48260.$m " "$tmp/doc.txt" || fail "ansible-doc does not list $m"
    ansible-doc vexlor.sw48260.$m >"$tmp/$m.doc" 2>&1 && grep -q '^RETURN VALUES' "$tmp/$m.doc" && grep -q '^EXAMPLES' "$tmp/$m.doc" ||
        fail "ansible-doc vexlor.sw48260.$m shows no examples or return values"
done

# Device N listens on 127.0.0.(40+N); 9 never answers, 10 is where the faulty hosts point.
start_device() {
    local n=$1
    shift
    "$bin/devsim" --no-stdin --verbose --bind 127.0.0.$((40 + n)) --tcp 0 "$@" >"$tmp/dev$n.out" 2>"$tmp/dev$n.frames" &
    pids+=($!)
}
for n in 1 2 3 4 5 6 7 8; do start_device $n; done
start_device 9 --silent-from 1
start_device 10
port() { sed -n 's/^tcp //p' "$tmp/dev$1.out"; }
for n in 1 2 3 4 5 6 7 8 9 10; do
    timeout 5 sh -c "until grep -q '^tcp' '$tmp/dev$n.out'; do sleep 0.1; done" || { echo "FAIL: device $n did not start" >&2; exit 1; }
done
writes() { grep -c -v 'cmd 03' "$tmp/dev$1.frames"; }
frames() { grep -c 'frame' "$tmp/dev$1.frames"; }

must "$bin/SW48260" --recover "$tmp/base" "$src/configurator/image/tests/data/bank2_sample.bin"
host() { # name device config
    printf '        %s: {converter_address: 127.0.0.%s, converter_port: %s, converter_config: "%s"}\n' \
        "$1" $((40 + $2)) "${4:-$(port $2)}" "$3"
}
for n in 1 2 3 4 5 6 7 8; do
    cp -r "$tmp/base" "$tmp/press$n"
    sed -i "s|<ETH_IP4>[^<]*<|<ETH_IP4>$((20 + n))<|" "$tmp/press$n/ParGen.xml"
done
# inventory [canary]: with canary, the silent device is the first converter and nothing else is.
inventory() {
    echo "all:"
    echo "  vars: {converter_programs: \"$bin\"}"
    echo "  children:"
    echo "    converters:"
    echo "      hosts:"
    [ -n "${1:-}" ] && host "press9" 9 "$tmp/press1"
    for n in 1 2 3 4 5 6 7 8; do host "press$n" $n "$tmp/press$n"; done
    [ -n "${1:-}" ] && return
    echo "    silent:"
    echo "      hosts:"
    host "press9" 9 "$tmp/press1"
    echo "    faulty:"
    echo "      hosts:"
    host "no_folder" 10 "$tmp/no such folder"
    host "bad_port" 10 "$tmp/press1" 70000
}
inventory >"$tmp/plant.yml"
inventory canary >"$tmp/waves.yml"

# play NAME INVENTORY PLAYBOOK [ARGS...]: each host's result in the folder $tmp/NAME (the tree
# callback), what the play printed in $tmp/NAME.out, its status in $tmp/NAME.rc.
play() {
    local name=$1 inventory=$2 book=$3
    shift 3
    ANSIBLE_CALLBACK_TREE_DIR=$tmp/$name ansible-playbook -i "$inventory" "$book" "$@" >"$tmp/$name.out" 2>&1
    echo $? >"$tmp/$name.rc"
}
# expect NAME CONDITION: a Python condition on the play's results (packaging/tests/ansible/expect.py).
expect() {
    python3 "$src/packaging/tests/ansible/expect.py" "$tmp/$1" "$2" || { fail "$1: $2"; cat "$tmp/$1.out" >&2; }
}
all_writes() { for n in 1 2 3 4 5 6 7 8; do writes $n; done; }
tests=$src/packaging/tests/ansible

play first "$tmp/plant.yml" "$tests/update.yml"
expect first "changed == presses and failed == [] and all(res[h]['writes'] == ['configuration'] and res[h]['phases']['project'] == 'OK' for h in presses)"
for n in 1 2 3 4 5 6 7 8; do [ "$(writes $n)" -gt 0 ] || fail "first run: device $n got no write frame"; done
before=$(all_writes)

play second "$tmp/plant.yml" "$tests/update.yml"
expect second "changed == [] and failed == [] and sorted(recap) == presses"
expect second "all(res[h]['differences'] == [] and res[h]['device']['sha256'] == res[h]['image']['sha256'] for h in presses)"
[ "$(all_writes)" = "$before" ] || fail "second run: a write frame was sent"

# A firmware is written where the device lacks it, then left alone; check mode writes none.
seq 1 2000 >"$tmp/fw.sim"
seq 1 2001 >"$tmp/fw2.sim" # the same bytes, and more
play fw_first "$tmp/plant.yml" "$tests/update.yml" -e converter_firmware="$tmp/fw.sim"
expect fw_first "changed == presses and failed == [] and all(res[h]['writes'] == ['firmware'] and res[h]['phases']['firmware'] == 'OK' and res[h]['firmware']['held'] is False for h in presses)"
before=$(all_writes)
play fw_second "$tmp/plant.yml" "$tests/update.yml" -e converter_firmware="$tmp/fw.sim"
expect fw_second "changed == [] and failed == [] and sorted(recap) == presses and all(res[h]['writes'] == [] and res[h]['firmware']['held'] for h in presses)"
[ "$(all_writes)" = "$before" ] || fail "second run with the firmware: a write frame was sent"
play fw_check "$tmp/plant.yml" "$tests/update.yml" -e converter_firmware="$tmp/fw2.sim" --check
expect fw_check "changed == presses and all(res[h]['writes'] == ['firmware'] and not res[h]['firmware']['held'] for h in presses)"
[ "$(all_writes)" = "$before" ] || fail "check mode with a new firmware: a write frame was sent"

sed -i 's|<ETH_Port>10001<|<ETH_Port>10009<|' "$tmp/press3/ParGen.xml"
play check "$tmp/plant.yml" "$tests/update.yml" --check --diff
expect check "changed == ['press3'] and res['press3']['writes'] == ['configuration']"
expect check "[(d['field'], d['a'], d['b']) for d in res['press3']['differences']] == [('ETH_Port', '10001', '10009')]"
grep -A1 -x -- '-ParGen.xml ETH_Port: 10001 (Port)' "$tmp/check.out" | grep -q -x '+ParGen.xml ETH_Port: 10009 (Port)' ||
    fail "check mode: the play shows no diff of ETH_Port"
[ "$(grep -c '^+++ after' "$tmp/check.out")" = 1 ] || fail "check mode: a diff for another host"
[ "$(all_writes)" = "$before" ] || fail "check mode: a write frame was sent"

# The silent device and the faulty hosts fail; every other host goes on, press3 is written.
play alone "$tmp/plant.yml" "$tests/update.yml" -e pattern=all
expect alone "failed == ['bad_port', 'no_folder', 'press9'] and changed == ['press3'] and len(recap) == 11"
expect alone "'No answer from the device' in res['press9']['msg'] and 'no such folder' in res['no_folder']['msg'] and 'Not a TCP port: 70000' in res['bad_port']['msg']"
[ "$(frames 10)" = 0 ] || fail "a faulty host contacted its device"
[ "$(cat "$tmp/alone.rc")" != 0 ] || fail "a failed host left the play's status 0"
before=$(all_writes)

# The canary wave: the silent device first; the play stops before the next wave.
sed -i 's|<ETH_IP4>24<|<ETH_IP4>124<|' "$tmp/press4/ParGen.xml"
reads=$(for n in 1 2 3 4 5 6 7 8; do frames $n; done)
play waves "$tmp/waves.yml" "$src/packaging/ansible/playbooks/update_plant.yml"
[ "$(cat "$tmp/waves.rc")" != 0 ] || fail "the waves: the play ended with status 0"
expect waves "list(recap) == ['press9'] and failed == ['press9']"
[ "$(for n in 1 2 3 4 5 6 7 8; do frames $n; done)" = "$reads" ] || fail "the waves: a device after the canary was contacted"

# press4's configuration changed above and was never written.
play info "$tmp/plant.yml" "$tests/info.yml"
expect info "changed == [] and failed == [] and sorted(recap) == presses"
expect info "all(res[h]['same'] for h in presses if h != 'press4') and [(d['field'], d['a'], d['b']) for d in res['press4']['differences']] == [('ETH_IP4', '24', '124')]"
expect info "res['press3']['fields']['ParGen.xml']['ETH_Port'] == '10009' and 'Mnemonic' not in res['press3']['fields']['rpdodef.xml'][0]"
for n in 1 2 3 5 6 7 8; do
    must "$bin/SW48260" --build-images "$tmp/press$n"
    expect info "res['press$n']['sha256'] == '$(sha256sum <"$tmp/press$n/bin/bank2.bin" | cut -d' ' -f1)'"
done
[ "$(all_writes)" = "$before" ] || fail "info: a write frame was sent"

if [ $failures -gt 0 ]; then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "the collection updated, checked and audited 8 simulated converters"
