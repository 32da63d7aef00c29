#!/usr/bin/env bash
# Usage: release/check/check_tarball.sh TARBALL [X86_64_PROGRAMS [GENERATED_PER_PROGRAM]]
# Checks a tarball of statically linked programs for any Linux of one processor as its users get
# it: what it holds, no program that asks for a loader or a library, the manual pages, and a
# dialogue of each program under qemu-user on the oldest processor the tarball claims, with no
# system library to be had. Given X86_64_PROGRAMS, also compares the programs with them on the
# fixed dialogues and GENERATED_PER_PROGRAM (1000) generated ones.
set -euo pipefail
tarball=$1 native=${2:-} generated=${3:-1000}
checks=$(dirname "$(realpath "$0")")
project=$(realpath "$checks/../..")
source "$project/tools/linux_platforms.sh"
source "$project/tools/programs.sh"
name=$(basename "$tarball" .tar.gz)
processor=${name##*-linux-}
read -r emulator cpu \
    < <(linux_platforms --where "tarball_processor=$processor" emulator tarball_cpu) ||
    { echo "no platform has the processor $processor"; exit 1; }

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
mkdir "$unpacked/empty"
tar -xzf "$tarball" -C "$unpacked"
folder=$unpacked/$name
listing=$(cd "$unpacked" && find "$name" | LC_ALL=C sort | xargs)
# The programs, and a page of each in man1 and de/man1.
expected=$(printf '%s\n' "$name" "$name"/{LICENSE,README.txt,man,man/de,man/de/man1,man/man1} \
    "${programs[@]/#/$name/}" "${programs[@]/#/$name/man/man1/}" \
    "${programs[@]/#/$name/man/de/man1/}" | sed 's#/man1/.*#&.1.gz#' | LC_ALL=C sort | xargs)
[[ $listing == "$expected" ]] || { echo "the tarball holds: $listing"; exit 1; }

for program in "${programs[@]}"; do
    headers=$(readelf --program-headers --dynamic "$folder/$program")
    if grep -E 'INTERP|\(NEEDED\)' <<<"$headers"; then
        echo "$program is not linked statically"
        exit 1
    fi
done
kind=$(readelf --file-header "$folder/wechsel" | sed -n 's/^ *Type: *\([A-Z]*\).*/\1/p')
echo "programs linked statically, with no loader and no library named (ELF type $kind)"

source "$checks/manual_pages.sh"
check_manual_pages "$folder/man"
echo "manual pages render without warnings"

launcher=("$emulator" -cpu "$cpu" -L "$unpacked/empty")
source "$checks/download_dialogues.sh"
run_download_dialogues "$folder" "" $'\n' "${launcher[@]}"
echo "programs ran their dialogues ($emulator -cpu $cpu, with an empty folder for -L)"
if [[ -n $native ]]; then
    echo "dialogues against $native:"
    "$project/tests/compare/compare_architectures.py" "$native" "$folder" "$generated" --launcher "${launcher[*]}"
fi
