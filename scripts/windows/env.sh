# Sourced by the windows-* scripts: where the Windows Qt lives, MinGW's runtime, and Wine.
# ROOT must be set to the repository's folder before sourcing.
QT_VERSION_WIN=6.4.2
SW_WINDOWS_QT=${SW48260_WINDOWS_QT:-${XDG_CACHE_HOME:-$HOME/.cache}/sw48260/windows-qt-$QT_VERSION_WIN}
# Written last by scripts/windows-qt: the folder holds a whole build of this recipe.
QT_STAMP=$SW_WINDOWS_QT/sw48260-windows-qt.stamp
TOOLCHAIN=$ROOT/cmake/mingw_w64_toolchain.cmake
# Where MinGW's own DLLs are: the C++ runtime, the unwinder and the threads library.
MINGW_RUNTIME_DIRS=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver

say() { echo "$SCRIPT_NAME: $*"; }
die() { echo "$SCRIPT_NAME: $*" >&2; exit 1; }

# Runs a step, its output kept in a log that is shown when it fails, the step named.
step() {
    local name=$1 log=$2
    shift 2
    say "$name"
    if ! "$@" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        die "step failed: $name (whole log: $log)"
    fi
}

windows_packages() {
    bash "$ROOT/scripts/install-deps" --windows
}

# A Wine prefix of our own, made once, headless and without Mono or Gecko prompts.
wine_env() {
    export WINEPREFIX=${1:-${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/sw48260/wine}}
    export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" QT_QPA_PLATFORM=offscreen
    wine_pass_qt_variables
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        "$WINE" wineboot -i >/dev/null 2>&1 || die "wineboot failed in $WINEPREFIX"
        "$WINESERVER" -w
    fi
}

# Wine keeps the Linux side's QT_* variables from Windows programs (they belong to the Linux Qt)
# and hands on WINEQT_* as QT_*: without this a test asking for the offscreen platform got
# Windows' own, and Qt's plugin folder went unsaid.
wine_pass_qt_variables() {
    local name
    while IFS= read -r name; do
        export "WINE$name=${!name}"
    done < <(compgen -e | grep '^QT_' || true)
}

# Configures a cross build in $1 with the Windows Qt, its tests on or off ($2), its build steps
# and tests run under Wine; further arguments go to CMake.
windows_configure() {
    local dir=$1 testing=$2 launcher=()
    shift 2
    if command -v ccache >/dev/null; then
        launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache")
    fi
    cmake -S "$ROOT" -B "$dir" -G Ninja "${launcher[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DSW_WINDOWS_QT="$SW_WINDOWS_QT" -DCMAKE_PREFIX_PATH="$SW_WINDOWS_QT" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$ROOT/scripts/windows/wine-run;$SW_WINDOWS_QT" \
        -DBUILD_TESTING="$testing" "$@"
}

# Wine's name of a Linux path (drive Z: is the Linux root).
win_path() {
    local p
    p=$(realpath -m "$1")
    echo "Z:${p//\//\\}"
}
