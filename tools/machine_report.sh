#!/usr/bin/env bash
# Says what this machine can do of what the tests need, where a kernel, container or machine
# may lack it, and what is tested another way, or not at all, because of it. Fails only where
# nothing could test in its place.
# Usage: tools/machine_report.sh
set -euo pipefail
cd "$(dirname "$0")/.."

say() { printf '%-22s %s\n' "$1" "$2"; }
loud() { printf '%-22s !!! %s\n' "$1" "$2"; }

say processor "$(uname -m), $(nproc) cores, $(free -g | awk '/^Mem:/ { print $2 }') GiB"

IFS=$'\t' read -r how reason < <(tools/host_runs_i386.sh)
if [[ $how == native ]]; then
    say "i386 programs" "run natively, x87 in hardware ($reason)"
    say "32-bit Windows" "the release's 32-bit programs and MSI run under 32-bit Wine"
else
    loud "i386 programs" "run under qemu-i386-static ($reason)"
    loud "32-bit Windows" "32-bit Wine cannot start: the release's 32-bit programs are checked by their imports and headers only"
fi

if strace -qq -o /dev/null true >/dev/null 2>&1; then
    say "system call tracing" "strace traces: the programs' reads and writes are counted"
else
    loud "system call tracing" "strace may not trace here: the ProgramSystemCalls tests are skipped"
fi

# As web/test/chromium.mjs sees it, which makes the choice.
if [[ -w /dev/shm ]]; then
    say "/dev/shm" "writable: the browsers share memory there"
else
    loud "/dev/shm" "not writable: Chromium is told to do without it; Firefox cannot start"
fi

# The probe of web/test/webdriver_page.mjs, which makes the choice.
if bwrap --ro-bind / / --dev /dev --unshare-all true 2>/dev/null; then
    say "namespaces" "bubblewrap starts: WebKit's web processes run in their sandbox"
else
    loud "namespaces" "bubblewrap cannot start: WebKit's web processes run without their sandbox"
fi

if xvfb-run -a -s "-screen 0 640x480x24" true 2>/dev/null; then
    say display "Xvfb starts: WebKit's MiniBrowser gets a display"
else
    loud display "Xvfb does not start: the WebKit test cannot run and fails"
    exit 1
fi
