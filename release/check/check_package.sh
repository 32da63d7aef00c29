#!/usr/bin/env bash
# Usage: release/check/check_package.sh PACKAGE.deb [X86_64_PROGRAMS [GENERATED_PER_PROGRAM]]
# Checks a Debian package: its metadata and listing, lintian, and a dialogue of each program
# unpacked from it, under qemu-user on the oldest processor the package claims with its
# architecture's C library (none for static programs). Given X86_64_PROGRAMS, also compares the
# unpacked programs with them on the fixed dialogues and GENERATED_PER_PROGRAM (1000) generated
# ones (tests/compare/compare_architectures.py; dynamically linked programs in batches through
# tests/compare/emulated_batch.sh, whose preloaded library is built here).
set -euo pipefail
deb=$1 native=${2:-} generated=${3:-1000}
echo "package: $deb"

dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Architecture|Maintainer|Depends|Section|Description):'
depends=$(dpkg-deb --field "$deb" Depends)
architecture=$(dpkg-deb --field "$deb" Architecture)
[[ $(basename "$deb") == *_"$architecture".deb ]] || { echo "not named for $architecture"; exit 1; }
project=$(realpath "$(dirname "$0")/../..")
source "$project/tools/linux_platforms.sh"
source "$project/tools/programs.sh"
read -r triplet emulator cpu \
    < <(linux_platforms --where "architecture=$architecture" triplet emulator package_cpu) ||
    { echo "no way to run $architecture here"; exit 1; }
libraries=/usr/$triplet
[[ -d $libraries ]] || libraries=/

listing=$(dpkg-deb --contents "$deb")
echo "$listing"
for program in "${programs[@]}"; do
    grep -q "\./usr/bin/$program\$" <<<"$listing" || { echo "missing: $program"; exit 1; }
    grep -q "\./usr/share/man/man1/$program\.1\.gz\$" <<<"$listing" ||
        { echo "missing: manual page of $program"; exit 1; }
    grep -q "\./usr/share/man/de/man1/$program\.1\.gz\$" <<<"$listing" ||
        { echo "missing: German manual page of $program"; exit 1; }
done

# Debian's package checker, with its informational tags too: no error and no warning, and no tag
# beyond those listed here with the reason each stays.
# - hardening-no-fortify-functions: the programs are built with _FORTIFY_SOURCE=3, but their one
#   call that has a checked variant, read(2), gets its buffer through a pointer whose size the
#   compiler cannot see, so there is nothing to check and no __read_chk to link; the other C
#   library functions they call (write, memchr, strcmp, strlen, free) have no checked variant.
expected_tags='^I: rechenuebungen: hardening-no-fortify-functions \[usr/bin/[a-z]+\]$'
tags=$(lintian --pedantic --display-info --fail-on none "$deb")
echo "lintian --pedantic:"
echo "${tags:-(no tags)}"
unexpected=$(grep -Ev "$expected_tags" <<<"$tags" || true)
[[ -z "$unexpected" ]] || { echo "lintian tags not accepted here:"; echo "$unexpected"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root empty=$scratch/empty
mkdir "$root" "$empty"
dpkg-deb --extract "$deb" "$root"
# Either every program needs the C library, in a version the package depends on, or none needs
# anything, and they run without a library folder.
static=$(for program in "$root"/usr/bin/*; do
    readelf -l "$program" | grep -q INTERP || echo "$program"
done)
if [[ -z $depends && $(wc -l <<<"$static") == 3 ]]; then
    libraries=$empty
elif [[ -n $static ]] || ! grep -q '^libc6 (>= [0-9.]*)$' <<<"$depends"; then
    echo "no dependency on the C library (Depends: $depends), or statically linked: $static"
    exit 1
fi
launcher=("$emulator" -cpu "$cpu" -L "$libraries")
source "$(dirname "$0")/manual_pages.sh"
check_manual_pages "$root/usr/share/man"
echo "manual pages of the package render without warnings"

source "$(dirname "$0")/download_dialogues.sh"
run_download_dialogues "$root/usr/bin" "" $'\n' "${launcher[@]}"
echo "unpacked programs ran their dialogues (${launcher[*]})"
# forked_starts_work tells whether a program's dialogue runs in a child forked by
# tests/compare/forking_batch.cpp under the emulator: qemu-i386 7.2's does not with Debian's i686
# cross C library (cmake/I386TestRunner.cmake).
forked_starts_work() {
    local probe=$scratch/probe
    mkdir -p "$probe"
    printf '17\n5\n' >"$probe/input"
    printf '%s\t%s\t%s\n' "$root/usr/bin/teilung" "$probe/input" "$probe/forked" >"$probe/list"
    timeout 10 "$batch_launcher" "$scratch/forking_batch.so" "${launcher[@]}" \
        --batch "$probe/list" && [[ -s $probe/forked.status ]]
}

if [[ -n $native ]]; then
    echo "dialogues against $native:"
    batch=()
    if [[ $libraries != "$empty" ]]; then
        # Dynamically linked: each program started once, its dialogues in children forked once
        # its C library is ready, the program's own code afresh in each.
        batch_launcher=$project/tests/compare/emulated_batch.sh
        "$triplet-g++" -std=c++20 -O2 -shared -fPIC -static-libstdc++ -static-libgcc \
            -o "$scratch/forking_batch.so" "$project/tests/compare/forking_batch.cpp"
        if forked_starts_work; then
            launcher=("$batch_launcher" "$scratch/forking_batch.so" "${launcher[@]}")
            batch=(--batch)
        else
            echo "forked starts do not work under ${launcher[*]}: a start for each dialogue"
        fi
    fi
    "$project/tests/compare/compare_architectures.py" "$native" "$root/usr/bin" "$generated" \
        --launcher "${launcher[*]}" "${batch[@]}"
fi
