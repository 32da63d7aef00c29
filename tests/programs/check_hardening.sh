#!/usr/bin/env bash
# Shows the hardening of each program given: position independence, read-only relocations bound
# at start, the stack protector, and control-flow markers on the program's own code.
set -u
status=0
fail() { echo "$1: $2"; status=1; }
for program in "$@"; do
    readelf -h "$program" | grep -q 'Type: *DYN' || fail "$program" "not position independent"
    readelf -lW "$program" | grep -q GNU_RELRO || fail "$program" "no read-only relocations"
    readelf -d "$program" | grep -q 'FLAGS.*NOW' || fail "$program" "symbols not bound at start"
    readelf --dyn-syms -W "$program" | grep -q __stack_chk_fail || fail "$program" "no stack protector"
    objdump -d "$program" | grep -q endbr64 || fail "$program" "no control-flow markers"
done
exit $status
