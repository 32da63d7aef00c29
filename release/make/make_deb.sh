#!/usr/bin/env bash
# Usage: release/make/make_deb.sh BUILD_TREE PACKAGE.deb [STATIC_PROGRAMS]
# Packs what a build tree installs into a Debian package that is the same, byte for byte, for the
# same source: fixed modes, owner root, the time of source_date_epoch.sh, dpkg-deb's order. The
# control file is the tree's with the installed size and the C library's version filled in. Given
# a folder of statically linked programs, the package carries those, depends on nothing and tells
# lintian why.
set -euo pipefail
tree=$1 package=$2 static=${3:-}
SOURCE_DATE_EPOCH=$("$(dirname "$0")/source_date_epoch.sh")
export SOURCE_DATE_EPOCH
root=$tree/debian_root
rm -rf "$root"
DESTDIR=$root cmake --install "$tree" --prefix /usr --strip >/dev/null
if [[ -n $static ]]; then
    for program in "$root"/usr/bin/*; do
        cp "$static/$(basename "$program")" "$program"
        ! readelf -l "$program" | grep -q INTERP || { echo "$program is not static" >&2; exit 1; }
    done
    overrides=$root/usr/share/lintian/overrides
    mkdir -p "$overrides"
    {
        echo "# Linked statically with a C library for an older processor than the architecture's"
        echo "# own C library needs, the programs start on every processor that calls itself so."
        for program in "$root"/usr/bin/*; do
            echo "rechenuebungen: statically-linked-binary [${program#"$root"/}]"
        done
    } >"$overrides/rechenuebungen"
fi

# Every program needs the C library alone (the C++ runtime is linked in).
versions=()
for program in "$root"/usr/bin/*; do
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    for library in $needed; do
        [[ $library =~ ^(libc\.so\.6|libm\.so\.6|ld-linux.*\.so\.[0-9]+|ld64\.so\.[0-9]+)$ ]] ||
            { echo "$program needs $library, which the package does not depend on" >&2; exit 1; }
    done
    mapfile -t -O "${#versions[@]}" versions < <(readelf --dyn-syms -W "$program" |
        grep -o '@GLIBC_[0-9.]*' | cut -d_ -f2)
done
depends=
if [[ -z $static ]]; then
    newest=$(printf '%s\n' "${versions[@]}" | sort -V | tail -n 1)
    depends="libc6 (>= $newest)"
fi

find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -perm -u+x -exec chmod 0755 {} +
find "$root" -type f ! -perm -u+x -exec chmod 0644 {} +
# As dpkg-gencontrol counts it: kibibytes per file, rounded up, and one per folder.
installed_size=$(find "$root/usr" -printf '%y %s\n' |
    awk '$1 == "d" { size += 1 } $1 == "f" { size += int(($2 + 1023) / 1024) } END { print size }')

mkdir -m 0755 "$root/DEBIAN"
sed -e "s/^Installed-Size: .*/Installed-Size: $installed_size/" -e "s/^Depends: .*/Depends: $depends/" \
    -e '/^Depends: $/d' "$tree/control" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$root" "$package" >/dev/null
