#!/usr/bin/env bash
# Unpacks the Windows download and checks what a user finds in it: the three programs and a guide
# in German and English with Windows line ends that tells how to start them, how to end the input
# and the licence, and the licence itself; then runs one dialogue of each unpacked program under
# Wine, its input lines ended by CR LF.
# Usage: check_windows_download.sh WINE_RUN ZIP
set -u
wine_run=$1 zip=$2
source "$(dirname "$0")/../../tools/programs.sh"
status=0
fail() { echo "$zip: $1"; status=1; }
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked" || exit 1
folder=$unpacked/$(basename "$zip" .zip)
listing=$(cd "$folder" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | xargs)
expected=$(printf '%s\n' LICENSE.txt README.txt "${programs[@]/%/.exe}" | LC_ALL=C sort | xargs)
[[ $listing == "$expected" ]] || fail "holds $listing"

for text in README.txt LICENSE.txt; do
    [[ $(grep -c $'\r$' "$folder/$text") == $(wc -l <"$folder/$text") &&
        $(tail -c 2 "$folder/$text" | od -An -tx1) == " 0d 0a" ]] ||
        fail "a line of $text does not end in CR LF"
done
guide=$folder/README.txt
for topic in "${programs[@]/%/.exe}" Doppelklick Double-click cmd \
    "Strg-Z und dann Enter" "Ctrl-Z and then" MIT-Lizenz "MIT licence"; do
    grep -q "$topic" "$guide" || fail "README.txt does not mention $topic"
done
# German first, English below.
(($(grep -n Doppelklick "$guide" | cut -d: -f1) < $(grep -n Double-click "$guide" | cut -d: -f1))) ||
    fail "README.txt is not German first"
grep -q "Permission is hereby granted" "$folder/LICENSE.txt" || fail "LICENSE.txt is not the licence"

source "$(dirname "$0")/download_dialogues.sh"
run_download_dialogues "$folder" .exe $'\r\n' "$wine_run" || fail "a program's dialogue differs"
exit $status
