#!/usr/bin/env bash
# Checks what each Windows program given needs of Windows against the list kept in the repository
# (cmake/windows_imports.txt): every function it imports is on the list, and its PE headers
# claim, as subsystem and OS version, exactly the oldest Windows the list names for its platform
# (win64 or win32, told by the headers), for a console. Runs nothing, so it needs no Wine.
# Usage: tests/programs/check_windows_imports.sh PROGRAM.exe...
set -u
list=$(dirname "$(realpath "$0")")/../../cmake/windows_imports.txt
status=0
fail() { echo "$1: $2"; status=1; }
for program in "$@"; do
    headers=$(objdump -p "$program") || { fail "$program" "no PE headers"; continue; }
    case $headers in
    *"file format pei-x86-64"*) platform=win64 ;;
    *"file format pei-i386"*) platform=win32 ;;
    *) fail "$program" "neither a 64-bit nor a 32-bit Windows program"; continue ;;
    esac
    oldest=$(awk -v platform="$platform" '$1 == "subsystem" && $2 == platform { print $3 }' "$list")
    [[ -n $oldest ]] || { fail "$program" "no oldest Windows for $platform in $list"; continue; }
    field() { awk -v name="$1" '$1 == name { print $2 }' <<<"$headers"; }
    for kind in Subsystem OSystem; do
        claimed=$(field "Major${kind}Version").$(field "Minor${kind}Version")
        [[ $claimed == "$oldest" ]] || fail "$program" "claims $kind version $claimed, not $oldest"
    done
    grep -q '^Subsystem[[:space:]].*(Windows CUI)' <<<"$headers" || fail "$program" "not a console program"
    # The import tables: a "DLL Name:" line, then a line per function (address, hint, name).
    unlisted=$(awk '/^[ \t]*DLL Name: / { dll = $3; next }
        /^[ \t]*$/ { dll = "" }
        dll != "" && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ && NF == 3 { print dll " " $3 }' \
        <<<"$headers" | sort -u | grep -vxF -f <(grep -v '^#\|^subsystem ' "$list"))
    [[ -z $unlisted ]] || fail "$program" "imports what the list lacks: $(xargs <<<"$unlisted")"
    [[ $headers == *"DLL Name: "* ]] || fail "$program" "no import table found"
done
exit $status
