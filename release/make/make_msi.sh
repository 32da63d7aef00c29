#!/usr/bin/env bash
# Usage: release/make/make_msi.sh FOLDER win64|win32 VERSION OUTPUT.msi
# Makes the Windows Installer package of a platform's programs, with Debian's wixl, from the one
# description release/inputs/rechenuebungen.wxs; FOLDER holds what the zip holds. The same, byte
# for byte, wherever and whenever it is made: the files have the time of source_date_epoch.sh,
# wixl runs with its clock stopped there, the component and product codes come from names and
# the version, the package code from the package's own bytes.
set -euo pipefail
folder=$1 platform=$2 version=$3 output=$4
project=$(cd "$(dirname "$0")/../.." && pwd)
source "$project/tools/programs.sh"
SOURCE_DATE_EPOCH=$("$project/release/make/source_date_epoch.sh")
export SOURCE_DATE_EPOCH

# Windows Installer's name of the processor, the Program Files folder, the bits in the name,
# whether the components are 64-bit.
case $platform in
win64) set -- x64 ProgramFiles64Folder 64 yes ;;
win32) set -- x86 ProgramFilesFolder 32 no ;;
*) echo "no Windows platform $platform" >&2; exit 2 ;;
esac
arch=$1 program_files=$2 bits=$3 win64=$4

# The maintainers of the Debian package publish this one too.
maintainer=$(sed -n 's/^Maintainer: //p' "$project/release/inputs/debian/control.in")
publisher=${maintainer% <*}
address=${maintainer#*<}
help_link=mailto:${address%>}

# A code that stays the same for the same words: a name-based UUID under the upgrade code.
upgrade_code=$(grep -o 'UpgradeCode="[^"]*"' "$project/release/inputs/rechenuebungen.wxs" |
    cut -d'"' -f2)
code() { python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' \
    "$upgrade_code" "$1"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
for file in "${programs[@]/%/.exe}" README.txt LICENSE.txt; do
    cp "$folder/$file" "$work/files/"
done
chmod 0644 "$work/files"/*
touch -d "@$SOURCE_DATE_EPOCH" "$work/files"/*

defines=(-D Version="$version" -D Bits="$bits" -D ProgramFiles="$program_files" -D Win64="$win64"
    -D Publisher="$publisher" -D HelpLink="$help_link"
    -D ProductCode="$(code "product $platform $version")")
for component in rechteck teilung wechsel documents; do
    defines+=(-D "$component=$(code "component $platform $component")")
done
stopped_clock() {
    TZ=UTC faketime -f "$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')" "$@"
}
cd "$work"
# wixl finds the files relative to the folder it runs in.
cp "$project/release/inputs/rechenuebungen.wxs" .
stopped_clock wixl --arch "$arch" "${defines[@]}" -o package.msi rechenuebungen.wxs
# What wixl cannot say, added to its tables:
# - It has no RemoveFolder for another component's folder: the Start-menu folder goes with the
#   last program's shortcut, as Windows Installer removes it only when told.
# - It has no Environment element: the folder goes at the end of the machine's PATH, so that the
#   programs start by name in any console, and leaves it again with the programs ('=' set on
#   installing, '-' removed on removing, '*' the machine's; [~] the value there before).
# - It ignores AllowSameVersionUpgrades: the same version for the other platform replaces this one
#   too (VersionMax inclusive, 0x200, besides MigrateFeatures, 1), rather than being installed
#   beside it with a second entry under Apps and the same Start-menu shortcuts.
tables=(
    "INSERT INTO RemoveFile (FileKey, Component_, DirProperty, InstallMode) VALUES ('MenuFolder', 'wechsel', 'MenuFolder', 2)"
    "CREATE TABLE Environment (Environment CHAR(72) NOT NULL, Name CHAR(255) NOT NULL, Value CHAR(255), Component_ CHAR(72) NOT NULL PRIMARY KEY Environment)"
    "INSERT INTO Environment (Environment, Name, Value, Component_) VALUES ('PATH', '=-*PATH', '[~];[INSTALLDIR]', 'wechsel')"
    "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('RemoveEnvironmentStrings', 3300)"
    "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('WriteEnvironmentStrings', 5200)"
    "DELETE FROM Upgrade WHERE ActionProperty = 'WIX_UPGRADE_DETECTED'"
    "INSERT INTO Upgrade (UpgradeCode, VersionMax, Attributes, ActionProperty) VALUES ('{$upgrade_code}', '$version', 513, 'WIX_UPGRADE_DETECTED')"
)
queries=()
for query in "${tables[@]}"; do
    queries+=(-q "$query")
done
stopped_clock msibuild package.msi "${queries[@]}"
# wixl draws a random package code: it is replaced by one drawn from the package's bytes, which
# are read with the code set to zeros.
summary=$(msiinfo suminfo package.msi)
field() { sed -n "s/^$1: //p" <<<"$summary"; }
set_package_code() {
    stopped_clock msibuild package.msi -s "$(field Subject)" "$(field Author)" \
        "$(field Template)" "$1"
}
set_package_code "{00000000-0000-0000-0000-000000000000}"
set_package_code "{$(code "package $(sha256sum <package.msi | cut -d' ' -f1)")}"
cd - >/dev/null
cp "$work/package.msi" "$output"
