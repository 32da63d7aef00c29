#!/usr/bin/env bash
# Installs a Windows Installer package under Wine as a deployment tool does (msiexec /qn) and
# checks what an administrator relies on: the files in Program Files\Rechenuebungen, the same as
# the zip's; a Start-menu shortcut for each program; the entry under Apps with publisher, version
# and help address; the installed programs' dialogues against x86-64's; an upgrade from a lower
# version, made here from the same description, that leaves the new files alone; no downgrade;
# and a removal that leaves no file, shortcut or registry key of ours.
# Usage: tests/check_msi.sh MSI ZIP X86_64_PROGRAMS GENERATED_DIALOGUES
set -euo pipefail
msi=$(realpath "$1") zip=$(realpath "$2") native=$(realpath "$3") generated=$4
project=$(cd "$(dirname "$0")/.." && pwd)
wine_run=$project/tools/wine_run.sh
export WINEPREFIX=${WINEPREFIX:-$project/build/windows/wineprefix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$(basename "$msi"): $1" >&2; exit 1; }

property() { msiinfo export "$msi" Property | awk -v name="$1" '$1 == name { print $2 }' | tr -d '\r'; }
version=$(property ProductVersion)
product=$(property ProductCode)
case $msi in
*-win64.msi) folder="Program Files" view=64 ;;
*-win32.msi) folder="Program Files (x86)" view=32 ;;
*) fail "names no platform" ;;
esac
installed=$WINEPREFIX/drive_c/$folder/Rechenuebungen
# Windows puts a per-machine package's shortcuts into the Start menu of all users; Wine 8 into
# that of the user who installs it.
menus() { find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Rechenuebungen'; }
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# msiexec ACTION MSI [EXPECTED STATUS]: a failure shows the end of Windows Installer's log. A
# status reaches Linux as its last 8 bits.
msiexec() {
    local status=0 log=$work/msiexec.log
    "$wine_run" msiexec "$1" "$(winepath -w "$2" 2>/dev/null)" /qn /l*v \
        "$(winepath -w "$log" 2>/dev/null)" </dev/null || status=$?
    if ((status != ${3:-0} % 256)); then
        grep -a -i -E 'error|return value 3|DETECTED =' "$log" | tail -n 20 || true
        fail "msiexec $1 $(basename "$2") ended with $status"
    fi
}
# Every trace of ours in the machine's registry (as reg exports it) and on the disk. Called in
# an assignment, so that a failure stops the check.
traces() {
    rm -f "$work/machine.reg"
    # The 64-bit view, which holds the 32-bit one under Wow6432Node; regedit shows the 32-bit one.
    "$wine_run" reg export HKLM "$(winepath -w "$work/machine.reg" 2>/dev/null)" /reg:64 /y \
        >/dev/null
    [[ -s $work/machine.reg ]] || fail "reg exported no registry"
    iconv -f UTF-16LE -t UTF-8 "$work/machine.reg" | tr -d '\r' |
        grep -i -e rechenuebungen -e "${product//[\{\}]/}" | sort -u || true
    find "$installed" 2>/dev/null || true
    menus
}
left=$(traces)
[[ -z $left ]] || fail "a former installation is left; remove it first: $left"

unzip -q "$zip" -d "$work"
shipped=$work/$(basename "$zip" .zip)
echo "--- msiexec /i $(basename "$msi") /qn"
msiexec /i "$msi"
diff -r "$shipped" "$installed" || fail "installed other files than the zip holds"
menu=$(menus)
for program in rechteck teilung wechsel; do
    grep -qa "$program.exe" "$menu/$program.lnk" || fail "no Start-menu shortcut to $program"
done
entry=$("$wine_run" reg query "$uninstall\\$product" "/reg:$view" | tr -d '\r')
for value in "DisplayName.*Rechenuebungen $version" "DisplayVersion.*$version" \
    "Publisher.*Rechenuebungen maintainers" "HelpLink.*mailto:"; do
    grep -q "$value" <<<"$entry" || fail "the entry under Apps lacks $value"
done
printf 'installed into C:\\%s\\Rechenuebungen as the zip holds it, shortcuts and entry under Apps:\n' "$folder"
grep -E 'DisplayName|DisplayVersion|Publisher|HelpLink' <<<"$entry"
"$project/tests/compare_architectures.py" "$native" "$installed" "$generated" \
    --launcher "$wine_run" --suffix .exe --crlf

left=$(traces)
[[ $left == *"${product//[\{\}]/}"* ]] || fail "the registry export does not show the installation"
echo "--- upgrade from 0.0.1, then a downgrade refused"
msiexec /x "$msi"
left=$(traces)
[[ -z $left ]] || fail "msiexec /x left: $left"
mkdir "$work/old"
cp "$shipped"/* "$work/old/"
echo "the older version's guide" >"$work/old/README.txt"
"$project/tools/make_msi.sh" "$work/old" "win$view" 0.0.1 "$work/old.msi" 2>/dev/null
msiexec /i "$work/old.msi"
grep -q "older version" "$installed/README.txt" || fail "the older version did not install"
msiexec /i "$msi"
diff -r "$shipped" "$installed" || fail "the upgrade left other files than the new version's"
# 1603: the installation failed, as the package's launch condition refuses the downgrade.
msiexec /i "$work/old.msi" 1603
diff -r "$shipped" "$installed" || fail "the older version replaced the newer one"
[[ $("$wine_run" reg query "$uninstall" /s "/reg:$view" | grep -c 'DisplayName.*Rechenuebungen') == 1 ]] ||
    fail "more than one entry under Apps"
echo "0.0.1 replaced by $version, its files gone; 0.0.1 over $version refused"

echo "--- msiexec /x $(basename "$msi") /qn"
msiexec /x "$msi"
left=$(traces)
[[ -z $left ]] || fail "removal left: $left"
echo "removed: no file, shortcut or registry key of ours left"
