#!/usr/bin/env bash
# Makes the release once more, in a fresh clone of the same commit at another path, with another
# umask, time zone and locale and at a later time, and compares it with a release made before:
# the two SHA256SUMS must be the same. On a difference, shows diffoscope's report of the first
# artifact that differs, and fails. Only what is committed reaches the clone.
# Usage: tests/check_reproducible_release.sh [FIRST_RELEASE, by default build/dist]
set -euo pipefail
cd "$(dirname "$0")/.."
first=$(realpath "${1:-build/dist}")
commit=$(git rev-parse HEAD)
other=$(mktemp -d /tmp/second-release.XXXXXX)
trap 'rm -rf "$other"' EXIT
clone=$other/another/path/to/the/clone
(
    umask 0077
    export TZ=Pacific/Chatham LC_ALL=C.UTF-8 LANG=C.UTF-8
    git clone -q --no-hardlinks . "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    "$clone/tools/release.sh"
) >"$other/release.log" 2>&1 || { cat "$other/release.log"; exit 1; }
second=$clone/build/dist

echo "first release, $first:"
cat "$first/SHA256SUMS"
echo "second release, $second (umask 0077, TZ=Pacific/Chatham, LC_ALL=C.UTF-8):"
cat "$second/SHA256SUMS"
if cmp -s "$first/SHA256SUMS" "$second/SHA256SUMS"; then
    echo "the same bytes"
    exit 0
fi
while read -r sum name; do
    if ! grep -qxF "$sum  $name" "$second/SHA256SUMS"; then
        echo "$name differs; diffoscope:"
        diffoscope --text - "$first/$name" "$second/$name" | head -n 400 || true
        break
    fi
done <"$first/SHA256SUMS"
exit 1
