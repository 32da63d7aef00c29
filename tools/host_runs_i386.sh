#!/usr/bin/env bash
# Tells whether this machine starts i386 programs itself. An x86-64 kernel can have its 32-bit
# emulation switched off (ia32_emulation=off, common in sandboxes and some cloud kernels): every
# i386 program then fails with "Exec format error". So this is found out, not assumed: a tiny
# static i386 program, built with Debian's i686 compiler, is started. Prints "native" or
# "emulated", a tab and the reason; exits 0 either way. RECHENUEBUNGEN_EMULATE_I386=1 chooses the
# emulator whatever the machine can do.
# Usage: tools/host_runs_i386.sh
set -euo pipefail

if [[ ${RECHENUEBUNGEN_EMULATE_I386:-0} == 1 ]]; then
    printf 'emulated\tRECHENUEBUNGEN_EMULATE_I386=1 asks for the emulator\n'
    exit 0
fi
case $(uname -m) in
x86_64 | i686) ;;
*)
    printf 'emulated\tthis is a %s processor\n' "$(uname -m)"
    exit 0
    ;;
esac
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
if ! printf 'int main(void) { return 42; }\n' |
    i686-linux-gnu-gcc -x c -static -o "$probe/probe" - 2>"$probe/log"; then
    printf 'emulated\tno i386 probe could be built: %s\n' "$(head -n 1 "$probe/log")"
    exit 0
fi
status=0
"$probe/probe" 2>"$probe/log" || status=$?
if ((status == 42)); then
    printf 'native\tthis kernel started an i386 program\n'
else
    printf 'emulated\tthis kernel does not start i386 programs (%s)\n' \
        "$(head -n 1 "$probe/log" | sed 's/^.*: //')"
fi
