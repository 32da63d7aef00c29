#!/usr/bin/env bash
# Usage: release/check/check_msi.sh MSI ZIP X86_64_PROGRAMS GENERATED [OTHER_PLATFORM_MSI]
# Installs a Windows Installer package under Wine as a deployment tool does (msiexec /qn) and
# checks what an administrator relies on: the zip's files in Program Files\Rechenuebungen, a
# Start-menu shortcut per program, the entry under Apps, the folder on PATH with a program started
# there by name, the installed programs against X86_64_PROGRAMS, an upgrade from a lower version,
# no downgrade, the other platform's package of the same version replacing it and back, and a
# removal that leaves no file, shortcut, PATH entry or registry key of ours.
set -euo pipefail
msi=$(realpath "$1") zip=$(realpath "$2") native=$(realpath "$3") generated=$4
other=$([[ -z ${5:-} ]] || realpath "$5")
project=$(cd "$(dirname "$0")/../.." && pwd)
source "$project/tools/programs.sh"
wine_run=$project/tools/wine_run.sh
export WINEPREFIX=${WINEPREFIX:-$project/build/windows/wineprefix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$(basename "$msi"): $1" >&2; exit 1; }

# property MSI NAME
property() { msiinfo export "$1" Property | awk -v name="$2" '$1 == name { print $2 }' | tr -d '\r'; }
version=$(property "$msi" ProductVersion)
product=$(property "$msi" ProductCode)
# bits MSI: the platform's bits, by the package's name.
bits() {
    case $1 in
    *-win64.msi) echo 64 ;;
    *-win32.msi) echo 32 ;;
    *) fail "$1 names no platform" ;;
    esac
}
# installed BITS: where a package of the platform installs on a 64-bit Windows, under Wine.
installed() {
    local program_files="Program Files"
    [[ $1 == 64 ]] || program_files+=" (x86)"
    echo "$WINEPREFIX/drive_c/$program_files/Rechenuebungen"
}
view=$(bits "$msi")
installed=$(installed "$view")
# As PATH names it.
folder="C:${installed#"$WINEPREFIX/drive_c"}/"
folder=${folder//\//\\}
# Windows puts a per-machine package's shortcuts into the Start menu of all users; Wine 8 into
# that of the user who installs it.
menus() { find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Rechenuebungen'; }
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The entries under Apps, in both views.
entries() {
    local count=0 bits
    for bits in 64 32; do
        count=$((count + $("$wine_run" reg query "$uninstall" /s "/reg:$bits" |
            grep -c 'DisplayName.*Rechenuebungen' || true)))
    done
    echo "$count"
}
# The machine's PATH as it stands, and as its entries, a line each.
environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
path_value() {
    "$wine_run" reg query "$environment" /v PATH | tr -d '\r' |
        sed -n 's/^ *PATH *REG_[A-Z_]*SZ *//p'
}
path_entries() { path_value | tr ';' '\n' | grep -v '^$' || true; }
path_before=$(path_entries) path_value_before=$(path_value)
[[ -n $path_before ]] || fail "reg shows no PATH"
# PATH is the former one with the installed folder at its end.
expect_path_with_folder() {
    [[ $(path_entries) == "$path_before"$'\n'"$folder" ]] ||
        fail "PATH is not the former one and $folder: $(path_entries | paste -sd';')"
}
# msiexec_remove MSI: Wine's removal of an entry of PATH leaves its separator behind, where
# Windows takes it away, and Wine's cmd stops its search for a program at an empty entry. With
# no entry of ours left, the former value is put back, as Windows leaves it.
msiexec_remove() {
    msiexec /x "$1"
    [[ $(path_entries) != "$path_before" ]] ||
        "$wine_run" reg add "$environment" /v PATH /t REG_EXPAND_SZ /d "$path_value_before" /f \
            >/dev/null
}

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
    # REG_EXPAND_SZ values are exported as hex: PATH is read on its own.
    [[ $(path_entries) == "$path_before" ]] || echo "PATH: $(path_entries | paste -sd';')"
}
left=$(traces)
[[ -z $left ]] || fail "a former installation is left; remove it first: $left"

unzip -q "$zip" -d "$work"
shipped=$work/$(basename "$zip" .zip)
echo "--- msiexec /i $(basename "$msi") /qn"
msiexec /i "$msi"
diff -r "$shipped" "$installed" || fail "installed other files than the zip holds"
menu=$(menus)
for program in "${programs[@]}"; do
    grep -qa "$program.exe" "$menu/$program.lnk" || fail "no Start-menu shortcut to $program"
done
entry=$("$wine_run" reg query "$uninstall\\$product" "/reg:$view" | tr -d '\r')
for value in "DisplayName.*Rechenuebungen $version" "DisplayVersion.*$version" \
    "Publisher.*Rechenuebungen maintainers" "HelpLink.*mailto:"; do
    grep -q "$value" <<<"$entry" || fail "the entry under Apps lacks $value"
done
expect_path_with_folder
# cmd finds the program by the PATH that Wine gives a new process tree from the registry.
cmp <(printf '3\r\n4\r\n' | "$wine_run" cmd /c teilung) <(printf '3\n4\n' | "$native/teilung") ||
    fail "teilung, started by name in cmd, differs"
printf 'installed into %s as the zip holds it, shortcuts, entry under Apps:\n' "$folder"
grep -E 'DisplayName|DisplayVersion|Publisher|HelpLink' <<<"$entry"
echo "PATH ends in $folder; cmd /c teilung ran the installed program"
"$project/tests/compare/compare_architectures.py" "$native" "$installed" "$generated" \
    --launcher "$project/tests/compare/wine_batch.sh" --batch --suffix .exe --crlf

left=$(traces)
[[ $left == *"${product//[\{\}]/}"* ]] || fail "the registry export does not show the installation"
echo "--- upgrade from 0.0.1, then a downgrade refused"
msiexec_remove "$msi"
left=$(traces)
[[ -z $left ]] || fail "msiexec /x left: $left"
mkdir "$work/old"
cp "$shipped"/* "$work/old/"
echo "the older version's guide" >"$work/old/README.txt"
"$project/release/make/make_msi.sh" "$work/old" "win$view" 0.0.1 "$work/old.msi" 2>/dev/null
msiexec /i "$work/old.msi"
grep -q "older version" "$installed/README.txt" || fail "the older version did not install"
msiexec /i "$msi"
diff -r "$shipped" "$installed" || fail "the upgrade left other files than the new version's"
# 1603: the installation failed, as the package's launch condition refuses the downgrade.
msiexec /i "$work/old.msi" 1603
diff -r "$shipped" "$installed" || fail "the older version replaced the newer one"
[[ $(entries) == 1 ]] || fail "$(entries) entries under Apps"
[[ $(path_entries | grep -c Rechenuebungen) == 1 ]] || fail "PATH: $(path_entries | paste -sd';')"
echo "0.0.1 replaced by $version, its files gone; 0.0.1 over $version refused"

if [[ -n $other ]]; then
    other_installed=$(installed "$(bits "$other")")
    echo "--- $(basename "$other") over it, then $(basename "$msi") again"
    msiexec /i "$other"
    [[ -d $other_installed && ! -e $installed ]] || fail "$(basename "$other") did not replace it"
    msiexec /i "$msi"
    [[ -d $installed && ! -e $other_installed ]] || fail "it did not replace $(basename "$other")"
    [[ $(entries) == 1 ]] || fail "$(entries) entries under Apps"
    expect_path_with_folder
    echo "the same version for the other platform replaces it, and it that one: one entry, one folder"
fi

echo "--- msiexec /x $(basename "$msi") /qn"
msiexec_remove "$msi"
left=$(traces)
[[ -z $left ]] || fail "removal left: $left"
echo "removed: no file, shortcut, PATH entry or registry key of ours left"
