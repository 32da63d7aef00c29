#!/usr/bin/env bash
# Keeps the English and the German manual pages in step: for each English page given, the page
# of the same name in de/ beside it has the same sections in the same order, its headings taken
# from the mapping below. A heading new to either page fails the check until it has its
# counterpart in the other page and a line here.
set -u
declare -A german=(
    ["NAME"]="BEZEICHNUNG"
    ["SYNOPSIS"]="ÜBERSICHT"
    ["DESCRIPTION"]="BESCHREIBUNG"
    ["EXAMPLE"]="BEISPIEL"
    ["NUMBERS"]="ZAHLEN"
    ["DIVISIONS WITHOUT A RESULT"]="DIVISIONEN OHNE ERGEBNIS"
    ["RESULTS BEYOND THE RANGE"]="ERGEBNISSE JENSEITS DES BEREICHS"
    ["TYPING MISTAKES"]="TIPPFEHLER"
    ["END OF INPUT"]="ENDE DER EINGABE"
    ["EXIT STATUS"]="EXIT-STATUS"
    ["NOTES"]="ANMERKUNGEN"
    ["SEE ALSO"]="SIEHE AUCH"
)

headings() { sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$1"; }

status=0
for page in "$@"; do
    translation="$(dirname "$page")/de/$(basename "$page")"
    if [[ ! -f "$translation" ]]; then
        echo "$page: no German page $translation"
        status=1
        continue
    fi
    expected=()
    while IFS= read -r heading; do
        if [[ -z "${german[$heading]+set}" ]]; then
            echo "$page: no German heading for \"$heading\" in $0"
            status=1
        fi
        expected+=("${german[$heading]-?}")
    done < <(headings "$page")
    if ! difference=$(diff <(printf '%s\n' "${expected[@]}") <(headings "$translation")); then
        echo "$translation: sections differ from $page (< expected, > found):"
        echo "$difference"
        status=1
    fi
done
exit $status
