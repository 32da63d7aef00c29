#!/usr/bin/env bash
# Installs those of the given Debian packages that this machine lacks. Needs root only when
# something is missing; without it, names the command to run instead.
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
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
