#!/usr/bin/env bash
# Shows the hardening of each Windows program given: relocation anywhere with 64-bit entropy, no
# execution of data, the stack protector. What it imports, check_windows_imports.sh checks.
set -u
status=0
fail() { echo "$1: $2"; status=1; }
for program in "$@"; do
    headers=$(x86_64-w64-mingw32-objdump -p "$program")
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        grep -q "^[[:space:]]*$flag\$" <<<"$headers" || fail "$program" "not $flag"
    done
    grep -q ' \.reloc ' < <(x86_64-w64-mingw32-objdump -h "$program") ||
        fail "$program" "no relocations to move it with"
    x86_64-w64-mingw32-nm "$program" | grep -q ' __stack_chk_fail$' ||
        fail "$program" "no stack protector"
done
exit $status
