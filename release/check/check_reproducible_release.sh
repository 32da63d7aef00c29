#!/usr/bin/env bash
# Makes the release once more from the same commit exported by `git archive`, a tree without git
# as a source tarball gives it, at another path, with another umask, time zone and locale and at a
# later time, and compares it with a release made before: the two SHA256SUMS must be the same,
# and so must every other file but the signatures (and the public key, unless
# RECHENUEBUNGEN_SIGNING_KEY names the key for both). On a difference, shows diffoscope's report
# of the first file that differs, and fails. Only what is committed reaches the export.
# Usage: release/check/check_reproducible_release.sh [FIRST_RELEASE, by default build/dist]
set -euo pipefail
cd "$(dirname "$0")/../.."
first=$(realpath "${1:-build/dist}")
commit=$(git rev-parse HEAD)
other=$(mktemp -d /tmp/second-release.XXXXXX)
trap 'rm -rf "$other"' EXIT
tree=$other/another/path/to/the/source
(
    umask 0077
    export TZ=Pacific/Chatham LC_ALL=C.UTF-8 LANG=C.UTF-8
    mkdir -p "$tree"
    git archive "$commit" | tar -x -C "$tree"
    [[ ! -e $tree/.git ]]
    "$tree/release/release.sh"
) >"$other/release.log" 2>&1 || { cat "$other/release.log"; exit 1; }
second=$tree/build/dist

echo "first release, $first:"
cat "$first/SHA256SUMS"
echo "second release, $second (no .git, umask 0077, TZ=Pacific/Chatham, LC_ALL=C.UTF-8):"
cat "$second/SHA256SUMS"
# The files of SHA256SUMS, then every other one but the signatures, which differ on every run, and
# the public key when it is a throwaway key of each run's own.
unsigned='/(InRelease|Release\.gpg|SHA256SUMS\.asc)$'
[[ -n ${RECHENUEBUNGEN_SIGNING_KEY:-} ]] || unsigned+='|/rechenuebungen-archive-keyring\.pgp$'
files() {
    (cd "$1" && find . -type f | grep -Ev "$unsigned" | LC_ALL=C sort)
}
mapfile -t names < <(
    { awk '{ print "./" $2 }' "$first/SHA256SUMS"; files "$first"; } | awk '!seen[$0]++')
[[ $(files "$first") == "$(files "$second")" ]] ||
    { diff <(files "$first") <(files "$second"); echo "the releases hold other files"; exit 1; }
for name in "${names[@]}"; do
    if ! cmp -s "$first/$name" "$second/$name"; then
        echo "$name differs; diffoscope:"
        diffoscope --text - "$first/$name" "$second/$name" | head -n 400 || true
        exit 1
    fi
done
echo "the same bytes in all ${#names[@]} files but the signatures and the key"
