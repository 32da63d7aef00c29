#!/usr/bin/env bash
# Checks the Debian package in the folder given: its metadata and listing, Debian's package
# checker, and a dialogue run by a program unpacked from it.
set -euo pipefail
folder=$1
shift
deb=$(ls -t "$folder"/*.deb | head -n 1)
echo "package: $deb"

dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Maintainer|Depends|Section|Description):'
dpkg-deb --field "$deb" Depends | grep -q libc6 || { echo "no dependencies found"; exit 1; }

listing=$(dpkg-deb --contents "$deb")
echo "$listing"
for program in "$@"; do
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

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb --extract "$deb" "$root"
# Each manual page as man shows it from the package, in its language, without a warning of the
# formatter.
for page in "$root"/usr/share/man/man1/*.1.gz "$root"/usr/share/man/de/man1/*.1.gz; do
    language=en
    [[ "$page" == */de/man1/* ]] && language=de
    rendered=$(LANG=C.UTF-8 MANWIDTH=80 MANROFFOPT=-ww man -L "$language" -l "$page" 2>&1)
    if ! grep -qE '^(NAME|BEZEICHNUNG)$' <<<"$rendered" || grep -q 'warning' <<<"$rendered"; then
        echo "${page#"$root"}: does not render cleanly:"
        echo "$rendered" | head -n 5
        exit 1
    fi
done
echo "manual pages of the package render without warnings"

expected=$'Eingabe der 1. Zahl:\tEingabe der 2. Zahl:\t\r\nDie 1. Zahl lautet 3, die zweite Zahl lautet 8\r\n\r\nDie 1. Zahl lautet nun 8, die zweite Zahl lautet 3\r\n\r\nUm weiterzumachen, press any key...'
actual=$(printf '3\n8\n' | "$root/usr/bin/wechsel"; echo x)
[[ "${actual%x}" == "$expected" ]] || { echo "unpacked wechsel wrote: ${actual%x}"; exit 1; }
echo "unpacked wechsel ran its dialogue"
