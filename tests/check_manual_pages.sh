#!/usr/bin/env bash
# Renders each manual page given and fails on any warning of the formatter.
set -u
status=0
for page in "$@"; do
    warnings=$(groff -ww -z -man "$page" 2>&1)
    if [[ -n "$warnings" ]]; then
        echo "$page: $warnings"
        status=1
    fi
    if ! MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^NAME'; then
        echo "$page: does not render"
        status=1
    fi
done
exit $status
