#!/usr/bin/env bash
# Runs the command blocks of README.md, in order, as a reader pastes them at the repository root.
#
# Every fenced block of the README follows a marker line, invisible when rendered:
#   <!-- readme-test: run -->              each line a command; the block must end with status 0
#   <!-- readme-test: output [exit N] -->  "$ command" lines, each followed by what it prints
#                                          (standard output and error); every command must end
#                                          with status N (0 when left out) and print exactly that
#   <!-- readme-test: not run: REASON -->  not run; the reason says why
# A block without a marker fails the test, so every new command is either run or excused.
#
# The blocks run in a temporary folder laid out like the repository root: a copy of the sources
# (without build folders) and build/bin holding links to the programs of $SW48260_BIN_DIR and a
# copy of its LANGUAGE folder, so nothing is written into the repository or the real build.
# Each block runs in a process group of its own under a time limit; whatever it leaves running
# (a devsim in the background) is ended when it ends, and everything when the test ends.
#
# Usage: run_readme_commands.sh [README]   (SW48260_BIN_DIR: the folder of the built programs)
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd -P)
readme=${1:-$root/README.md}
bin=${SW48260_BIN_DIR:?SW48260_BIN_DIR names the folder of the built programs}
bin=$(cd "$bin" && pwd -P) || exit 1
block_limit=60     # seconds for one block
overall_limit=150  # seconds for all of them
started=$SECONDS

say() { printf '%s\n' "$*" >&2; }
give_up() { say "FAIL: $*"; exit 1; }

# --- read the blocks -------------------------------------------------------------------------
kinds=() statuses=() texts=() firsts=()
state=prose marker_line=0 n=0 kind='' status=0 text='' first=0
while IFS= read -r line || [ -n "$line" ]; do
    n=$((n + 1))
    case $state in
    prose)
        if [[ $line =~ ^'<!-- readme-test: '(run|output)(' exit '([0-9]+))?' -->'$ ]]; then
            kind=${BASH_REMATCH[1]} status=${BASH_REMATCH[3]:-0} state=marked marker_line=$n
        elif [[ $line =~ ^'<!-- readme-test: not run: '.+' -->'$ ]]; then
            kind=skip status=0 state=marked marker_line=$n
        elif [[ $line == *'<!-- readme-test'* ]]; then
            give_up "$readme:$n: a marker this test does not understand: $line"
        elif [[ $line =~ ^[[:space:]]*'```' ]]; then
            give_up "$readme:$n: a block without a readme-test marker (run, output or not run: REASON)"
        fi
        ;;
    marked)
        if [[ $line =~ ^'```' ]]; then
            state=block text='' first=$((n + 1))
        elif [ -n "$line" ]; then
            give_up "$readme:$marker_line: the marker is not followed by a fenced block"
        fi
        ;;
    block)
        if [[ $line == '```' ]]; then
            if [ "$kind" != skip ]; then
                kinds+=("$kind") statuses+=("$status") texts+=("$text") firsts+=("$first")
            fi
            state=prose
        else
            text+=$line$'\n'
        fi
        ;;
    esac
done <"$readme"
[ "$state" = prose ] || give_up "$readme:$marker_line: the block after this marker never ends"
[ ${#texts[@]} -gt 0 ] || give_up "$readme: no block is marked to run"

# --- the folder the blocks run in ------------------------------------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/readme-test.XXXXXX") || exit 1
group=''
end_group() {
    [ -n "$group" ] || return 0
    kill -TERM -- "-$group" 2>/dev/null
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 -- "-$group" 2>/dev/null || break
        sleep 0.2
    done
    kill -KILL -- "-$group" 2>/dev/null
    group=''
}
trap 'end_group; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP

repo=$work/repo
mkdir -p "$repo/build/bin" "$work/home" "$work/tmp" "$work/runtime" "$work/blocks"
chmod 700 "$work/runtime"
for entry in "$root"/*; do
    real=$(cd "$entry" 2>/dev/null && pwd -P) || real=''
    case $(basename "$entry") in build | build-*) continue ;; esac
    # A build folder under another name: the one the programs come from.
    [ -n "$real" ] && [[ $bin/ == "$real"/* ]] && continue
    cp -R "$entry" "$repo/" || give_up "cannot copy $entry"
done
for program in "$bin"/*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    ln "$program" "$repo/build/bin/" 2>/dev/null || cp "$program" "$repo/build/bin/" ||
        give_up "cannot link or copy $program"
done
[ -d "$bin/LANGUAGE" ] && cp -R "$bin/LANGUAGE" "$repo/build/bin/"

# A reader's session, without a display and away from the real home.
export HOME=$work/home TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY

# --- run them --------------------------------------------------------------------------------
# run_block SCRIPT OUTPUT SECONDS: the script's status, 124 when it ran out of time.
run_block() {
    (cd "$repo" && exec timeout -k 5 "$3" bash "$1") >"$2" 2>&1 </dev/null &
    group=$! # timeout leads a process group of its own, which the block's processes share
    wait "$group"
    local rc=$?
    end_group
    return $rc
}

show_block() { # the block's text with its README line numbers
    local i=$1 k=0
    while IFS= read -r l; do
        printf '%6d | %s\n' $((firsts[i] + k)) "$l"
        k=$((k + 1))
    done <<<"${texts[i]%$'\n'}"
}

for i in "${!texts[@]}"; do
    left=$((overall_limit - (SECONDS - started)))
    [ "$left" -gt 5 ] || give_up "out of time before the block at $readme:${firsts[i]}"
    limit=$((left < block_limit ? left : block_limit))
    script=$work/blocks/$i.sh out=$work/blocks/$i.out expected=$work/blocks/$i.expected
    if [ "${kinds[i]}" = run ]; then
        printf 'set -ex\n%s' "${texts[i]}" >"$script"
    else
        # Each command, then a check of its status; the other lines are what it prints.
        : >"$expected"
        printf 'set +e\n' >"$script"
        continued=0
        while IFS= read -r l; do
            if [ $continued = 1 ] || [[ $l == '$ '* ]]; then
                [ $continued = 1 ] && printf '%s\n' "$l" >>"$script" || printf '%s\n' "${l#\$ }" >>"$script"
                if [[ $l == *'\' ]]; then continued=1; else
                    continued=0
                    printf '__s=$?; [ $__s = %s ] || { echo "(exit status $__s, not %s)"; exit 1; }\n' \
                        "${statuses[i]}" "${statuses[i]}" >>"$script"
                fi
            else
                printf '%s\n' "$l" >>"$expected"
            fi
        done <<<"${texts[i]%$'\n'}"
    fi
    run_block "$script" "$out" "$limit"
    rc=$?
    why=''
    if [ $rc = 124 ] || [ $rc = 137 ]; then
        why="ran out of its $limit seconds"
    elif [ $rc != 0 ]; then
        why="ended with status $rc"
    elif [ "${kinds[i]}" = output ] && [ "$(cat "$out")" != "$(cat "$expected")" ]; then
        why="printed something other than the README shows"
    fi
    if [ -n "$why" ]; then
        say "FAIL: the block at $readme:${firsts[i]} $why. The block:"
        show_block "$i" >&2
        say "What it printed (run from a copy of the repository root):"
        while IFS= read -r l; do printf '       | %s\n' "$l"; done <"$out" >&2
        if [ "${kinds[i]}" = output ] && [ $rc = 0 ] && command -v diff >/dev/null; then
            say "Against what the README shows (- README, + printed):"
            diff -u "$expected" "$out" | tail -n +3 >&2
        fi
        exit 1
    fi
    say "ok   $readme:${firsts[i]} (${kinds[i]})"
done
say "all ${#texts[@]} marked blocks of $readme ran as written"
