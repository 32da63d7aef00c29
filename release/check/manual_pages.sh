# shellcheck shell=bash
# The check of the manual pages of a download. Sourced by a check.
# check_manual_pages FOLDER renders each page of FOLDER/man1 (English) and FOLDER/de/man1 (German)
# as man shows it, in its language, and fails on the first that lacks its name section or draws a
# warning from the formatter.
check_manual_pages() {
    local folder=$1 page language rendered
    for page in "$folder"/man1/*.1.gz "$folder"/de/man1/*.1.gz; do
        language=en
        [[ $page == */de/man1/* ]] && language=de
        rendered=$(LANG=C.UTF-8 MANWIDTH=80 MANROFFOPT=-ww man -L "$language" -l "$page" 2>&1)
        if ! grep -qE '^(NAME|BEZEICHNUNG)$' <<<"$rendered" || grep -q 'warning' <<<"$rendered"; then
            echo "${page#"$folder"/}: does not render cleanly:"
            echo "$rendered" | head -n 5
            return 1
        fi
    done
}
