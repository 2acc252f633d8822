#!/usr/bin/env bash
# Builds the Debian package from the build folder $1 into a temporary folder, unpacks it with
# dpkg-deb -x and checks what it holds; nothing is installed on this machine.
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$tmp/out" --config CPackConfig.cmake >"$tmp/cpack.log" 2>&1) ||
    { cat "$tmp/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
debs=("$tmp"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: not one package: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
root=$tmp/root
dpkg-deb -x "$deb" "$root"

for program in SW48260 Ser_48260_Update TCP_48260_Update devsim; do
    [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program missing"
done
[ -d "$root/usr/share/SW48260/MASTER" ] || fail "usr/share/SW48260/MASTER missing"
[ -z "$(ls -A "$root/usr/share/SW48260/MASTER" 2>/dev/null)" ] || fail "MASTER is not empty"

# The language template is a language file the configurator reads back to its own table.
lng=$root/usr/share/SW48260/LANGUAGE/English.lng
if [ -f "$lng" ]; then
    [ "$(head -c 3 "$lng" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "English.lng has no UTF-8 mark"
    builtin=$("$root/usr/bin/SW48260" --print-strings)
    applied=$("$root/usr/bin/SW48260" --print-strings "$lng" 2>"$tmp/ignored")
    [ "$builtin" = "$applied" ] || fail "English.lng changes the built-in texts"
    [ ! -s "$tmp/ignored" ] || fail "English.lng has lines the configurator ignores: $(head -3 "$tmp/ignored")"
    [ "$(grep -c '^STR' "$lng")" -eq "$(printf '%s\n' "$builtin" | grep -c '^[0-9]')" ] ||
        fail "English.lng lacks entries of the string table"
    [ "$(grep -c '^TXT' "$lng")" -eq "$(printf '%s\n' "$builtin" | grep -c '^TXT')" ] ||
        fail "English.lng lacks own texts"
    printf '%s\n' "$builtin" | grep -q '^TXT' || fail "SW48260 --print-strings lists no own text"
else
    fail "usr/share/SW48260/LANGUAGE/English.lng missing"
fi

# The translations beside the template, each read by the configurator without a line it ignores,
# and a flag for each, in the form the language page shows: a 48 x 48 bitmap ("BM", then the
# width and the height as 32-bit little-endian numbers at offsets 18 and 22).
for language in German French Italian Spanish; do
    file=$root/usr/share/SW48260/LANGUAGE/$language.lng
    if [ ! -f "$file" ]; then
        fail "usr/share/SW48260/LANGUAGE/$language.lng missing"
        continue
    fi
    "$root/usr/bin/SW48260" --print-strings "$file" >/dev/null 2>"$tmp/ignored" ||
        fail "SW48260 cannot read $language.lng"
    [ ! -s "$tmp/ignored" ] || fail "$language.lng has lines the configurator ignores: $(head -3 "$tmp/ignored")"
done
for flag in German French Italian Spanish DefaultFlag; do
    bmp=$root/usr/share/SW48260/LANGUAGE/$flag.bmp
    if [ ! -f "$bmp" ]; then
        fail "usr/share/SW48260/LANGUAGE/$flag.bmp missing"
        continue
    fi
    header=$(od -An -tx1 -N26 "$bmp" | tr -d ' \n')
    [ "${header:0:4}" = 424d ] || fail "$flag.bmp is not a bitmap"
    [ "${header:36:16}" = 3000000030000000 ] || fail "$flag.bmp is not 48 x 48"
done

apps=$root/usr/share/applications
for entry in example.vexlor.sw48260 example.vexlor.ser48260_update; do
    file=$apps/$entry.desktop
    [ -f "$file" ] || { fail "$entry.desktop missing"; continue; }
    desktop-file-validate "$file" || fail "$entry.desktop is not valid"
    for key in GenericName Categories; do
        grep -q "^$key=." "$file" || fail "$entry.desktop has no $key"
    done
    exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$file")
    [ -x "$root/usr/bin/$exec" ] || fail "$entry.desktop starts $exec, which is not in usr/bin"
    icon=$(sed -n 's/^Icon=//p' "$file")
    for size in 16 24 32 48 64 128 256; do
        png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
        if [ ! -f "$png" ]; then
            fail "icon $icon missing at $size"
            continue
        fi
        # The PNG signature, then the width and the height in the IHDR chunk.
        header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
        [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
        [ $((16#${header:32:8})) -eq "$size" ] && [ $((16#${header:40:8})) -eq "$size" ] ||
            fail "$png is not $size pixels square"
    done
done

metainfo=$root/usr/share/metainfo/example.vexlor.sw48260.metainfo.xml
if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" 2>&1 ||
        fail "AppStream metadata: $(cat "$tmp/appstream.log")"
    grep -q '<description>' "$metainfo" || fail "AppStream metadata has no description"
    grep -q '<screenshot' "$metainfo" || fail "AppStream metadata has no screenshot"
    grep -q 'desktop-id">example.vexlor.sw48260.desktop<' "$metainfo" || fail "AppStream launchable is wrong"
    grep -q "<release version=\"$(dpkg-deb -f "$deb" Version)\"" "$metainfo" ||
        fail "AppStream metadata has no release of the package's version"
else
    fail "AppStream metadata missing"
fi

for program in SW48260 Ser_48260_Update TCP_48260_Update devsim; do
    page=$root/usr/share/man/man1/$program.1.gz
    [ -f "$page" ] || { fail "manual page of $program missing"; continue; }
    text=$(MANWIDTH=80 man -l "$page" 2>"$tmp/man.err" | col -b) || fail "man -l $program failed"
    [ ! -s "$tmp/man.err" ] || fail "man -l $program warns: $(head -3 "$tmp/man.err")"
    for section in NAME SYNOPSIS OPTIONS "EXIT STATUS"; do
        grep -q "^$section\$" <<<"$text" || fail "manual page of $program has no $section"
    done
    grep -q -- "--version" <<<"$text" || fail "manual page of $program does not list --version"
done
# Where the configurator keeps configurations, settings, languages and firmware.
page_text=$(MANWIDTH=80 man -l "$root/usr/share/man/man1/SW48260.1.gz" 2>/dev/null | col -b)
grep -q "^FILES\$" <<<"$page_text" || fail "manual page of SW48260 has no FILES"
grep -q "MASTER" <<<"$page_text" || fail "manual page of SW48260 does not say where the firmware goes"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6serialport6 libqt6xml6 libc6 \
    qt6-qpa-plugins; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
doc=$root/usr/share/doc/sw48260
[ -f "$doc/copyright" ] || fail "usr/share/doc/sw48260/copyright missing"
if [ -f "$doc/changelog.gz" ]; then
    gzip -dc "$doc/changelog.gz" >"$tmp/changelog"
    [ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" = "$(dpkg-deb -f "$deb" Version)" ] ||
        fail "the changelog's newest entry is not the package's version"
else
    fail "usr/share/doc/sw48260/changelog.gz missing"
fi
[ "$(dpkg-deb -f "$deb" Version)" = "$(sed -n 's/^SW48260 //p' <<<"$("$root/usr/bin/SW48260" --version)")" ] ||
    fail "the package's version is not the program's"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package $(basename "$deb") checked"
