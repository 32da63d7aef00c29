#!/usr/bin/env bash
# Installs those of the given Debian packages that this machine lacks. Needs root only when
# something is missing; without it, names the command to run instead. Another apt-get at work
# (another build's configure, say) holds Debian's package locks: this waits for them, up to ten
# minutes, instead of failing.
# Usage: tools/install_missing.sh PACKAGE...
set -euo pipefail

missing=()
for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
((${#missing[@]})) || exit 0
if ((EUID != 0)); then
    echo "missing packages; as root: apt-get install ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# apt-get waits for the lock of the package database itself, but not for that of the lists.
for ((waited = 0; ; waited += 5)); do
    report=$(apt-get update -q 2>&1) && break
    if ((waited >= 600)) || ! grep -q 'Could not get lock' <<<"$report"; then
        echo "$report" >&2
        exit 1
    fi
    echo "waiting for another apt-get to finish with the package lists" >&2
    sleep 5
done
echo "$report"
# The web servers among the packages are started by the tests on ports of their own, never by
# their installation: where the machine has no policy forbidding it, one stands for the install.
policy=/usr/sbin/policy-rc.d
if [[ ! -e $policy ]]; then
    printf '#!/bin/sh\nexit 101\n' >"$policy"
    chmod 755 "$policy"
    trap 'rm -f "$policy"' EXIT
fi
apt-get install -y -q -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
