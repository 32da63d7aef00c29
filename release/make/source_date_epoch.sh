#!/usr/bin/env bash
# Prints the time that every download of this source carries, in seconds since 1970, so that the
# same source gives the same bytes with or without its git history: SOURCE_DATE_EPOCH where it is
# set; else the last commit's, from git in a checkout of this project, or from the file into which
# `git archive` wrote it in an exported tree; else the date of the changelog's newest entry.
# Usage: release/make/source_date_epoch.sh
set -euo pipefail
root=$(realpath "$(dirname "$0")/../..")
exported=$root/release/inputs/commit_time
if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
    echo "$SOURCE_DATE_EPOCH"
elif [[ $(git -C "$root" rev-parse --show-toplevel 2>/dev/null) == "$root" ]]; then
    git -C "$root" log -1 --format=%ct
elif grep -qx '[0-9]\+' "$exported"; then
    cat "$exported"
else
    date -d "$(sed -n 's/^ -- .*>  //p' "$root/release/inputs/debian/changelog" | head -n 1)" +%s
fi
