#!/usr/bin/env bash
# Runs a Windows program under Wine, headless and quiet, in the prefix WINEPREFIX (by default
# build/windows/wineprefix), which the first call creates. Wine's own messages go nowhere, so
# standard output and error are the program's alone.
# Usage: tools/wine_run.sh [PROGRAM.exe [ARGUMENT...]]
# Without a program it only makes the prefix ready and starts the server.
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "$0")/.." && pwd)/build/windows/wineprefix}
export WINEDEBUG=-all
# Neither the .NET runtime nor the HTML engine is wanted: no installer is offered.
export WINEDLLOVERRIDES="mscoree,mshtml="
# A new server starts Wine's own background processes with the first program; they would keep
# that program's standard streams open for as long as they last. So a new server gets a first
# program of its own with quiet streams, and stays for a while after the last program (30 s, or
# WINESERVER_PERSIST seconds: CI keeps one server for the whole run and stops it at the end), so
# that the next one starts in a blink. A lock keeps callers that start at the same time in turn. The
# preparation's status is not passed on: a prefix or server that does not work fails the program.
# Debian's wine starts every program with its 32-bit loader once wine32 is installed, and a kernel
# that starts no i386 programs cannot start that: there the 64-bit loader runs 64-bit programs.
wine=wine
if [[ -x /usr/lib/wine/wine64 ]] && ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
    wine=/usr/lib/wine/wine64
    export WINELOADER=$wine
fi
export wine
mkdir -p "$(dirname "$WINEPREFIX")"
# shellcheck disable=SC2016 # expanded by the inner shell, from what is exported
flock -o "$WINEPREFIX.lock" bash -c '
    [[ -f $WINEPREFIX/system.reg ]] || "$wine" wineboot --init
    if wineserver -p"${WINESERVER_PERSIST:-30}"; then
        "$wine" cmd /c exit
    fi' </dev/null >/dev/null 2>&1 || true
if (($#)); then
    exec "$wine" "$@"
fi
