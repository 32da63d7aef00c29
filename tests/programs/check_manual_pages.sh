#!/usr/bin/env bash
# Renders each manual page given and fails on any warning of the formatter, directly and through
# man. A page in a folder named for a language (de/) is rendered in that language; pages are read
# in the encoding their first line names.
set -u
status=0
for page in "$@"; do
    language=en
    [[ "$(basename "$(dirname "$page")")" == de ]] && language=de
    warnings=$(groff -k -ww -z -man "$page" 2>&1)
    if [[ -n "$warnings" ]]; then
        echo "$page: $warnings"
        status=1
    fi
    rendered=$(LANG=C.UTF-8 MANWIDTH=80 MANROFFOPT=-ww man -L "$language" -l "$page" 2>&1)
    if ! grep -qE '^(NAME|BEZEICHNUNG)$' <<<"$rendered" || grep -q 'warning' <<<"$rendered"; then
        echo "$page: does not render cleanly through man:"
        echo "$rendered" | grep -m 5 'warning'
        status=1
    fi
done
exit $status
