#!/usr/bin/env bash
# Checks a release folder (tools/release.sh) as its users get the files: the checksums; each
# Debian package with tests/check_package.sh (lintian, manual pages, dialogues under qemu-user), and
# the machine's own installed with apt and run, when run as root; each tarball of statically
# linked programs with tests/check_tarball.sh; given the programs of an x86-64 build, every
# package's and every tarball's programs against them on all the compared dialogues, on the oldest
# processor each claims; the Windows zip unpacked and run under Wine, its programs against them
# with lines ended by CR LF; the web site unpacked from
# either archive, the two alike, served by a plain static file server and run in headless Chromium;
# the signatures and the apt repository with gpgv, sqv and apt (tests/check_apt_repository.sh).
# This full check is the one to run before a release is published. With --sample, as in CI, the
# programs that come from the same code and the same compiler as others compared in full are
# compared on a fixed sample that has every kind of dialogue: each tarball's (its package's are
# compared in full; the armv7 one's compiler, whose programs the armhf package no longer carries,
# is left to the tests of the armhf build) and the amd64 package's (the x86-64 programs' own
# compiler).
# Usage: tests/check_release.sh [--sample] build/dist [X86_64_PROGRAMS, such as build/release/bin]
set -euo pipefail
# Generated dialogues per program besides the fixed ones, which hold every kind of entry: for
# every program, and for the programs of a second build of the same compiler.
full_dialogues=1000
second_build_dialogues=$full_dialogues
if [[ ${1:-} == --sample ]]; then
    second_build_dialogues=50
    shift
fi
dist=$(realpath "$1")
native=$([[ -z ${2:-} ]] || realpath "$2")
tests=$(dirname "$(realpath "$0")")
project=$(dirname "$tests")
source "$project/tools/linux_platforms.sh"
cd "$dist"
sha256sum --check --quiet SHA256SUMS

version=$(dpkg-deb --field rechenuebungen_*_amd64.deb Version)
expected=$(
    linux_platforms | while read -r architecture _ _ _ processor _; do
        echo "rechenuebungen_${version}_$architecture.deb"
        echo "rechenuebungen-$version-linux-$processor.tar.gz"
    done
    printf '%s\n' SHA256SUMS SHA256SUMS.asc rechenuebungen-archive-keyring.pgp \
        "rechenuebungen-$version-"{web.tar.gz,web.zip,win64.zip}
)
expected=$(LC_ALL=C sort <<<"$expected" | xargs)
held=$(find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort | xargs)
[[ $held == "$expected" ]] || { echo "the release holds: $held"; exit 1; }

for package in rechenuebungen_*.deb; do
    echo "=== $package"
    generated=$full_dialogues
    [[ $package != *_amd64.deb ]] || generated=$second_build_dialogues
    "$tests/check_package.sh" "$dist/$package" "$native" "$generated"
done
for tarball in rechenuebungen-*-linux-*.tar.gz; do
    echo "=== $tarball"
    "$tests/check_tarball.sh" "$dist/$tarball" "$native" "$second_build_dialogues"
done

source "$tests/download_dialogues.sh"
own_package=rechenuebungen_${version}_$(dpkg --print-architecture).deb
if ((EUID == 0)) && ! dpkg-query -W rechenuebungen >/dev/null 2>&1; then
    echo "=== apt install ./$own_package"
    apt-get install -y -q -o DPkg::Lock::Timeout=300 "./$own_package" >/dev/null
    run_download_dialogues /usr/bin "" $'\n'
    [[ $(man -w -L de wechsel) == /usr/share/man/de/man1/wechsel.1.gz ]]
    apt-get remove -y -q -o DPkg::Lock::Timeout=300 rechenuebungen >/dev/null
    [[ ! -e /usr/bin/wechsel ]]
    echo "installed, ran the dialogues, found the German manual page, removed"
else
    echo "=== apt install ./$own_package: left out (needs root and no rechenuebungen installed)"
fi
"$tests/check_apt_repository.sh" "$dist"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT

windows=rechenuebungen-$version-win64
echo "=== $windows.zip"
"$tests/check_windows_download.sh" "$project/tools/wine_run.sh" "$dist/$windows.zip"
echo "unpacked programs ran their dialogues under Wine"
if [[ -n $native ]]; then
    echo "dialogues, lines ended by CR LF, against $native:"
    unzip -q "$windows.zip" -d "$unpacked"
    "$tests/compare_architectures.py" "$native" "$unpacked/$windows" "$full_dialogues" \
        --launcher "$project/tools/wine_run.sh" --suffix .exe --crlf
fi

echo "=== the web site"
mkdir "$unpacked/tar" "$unpacked/zip"
tar -xzf "rechenuebungen-$version-web.tar.gz" -C "$unpacked/tar"
unzip -q "rechenuebungen-$version-web.zip" -d "$unpacked/zip"
diff -r "$unpacked/tar" "$unpacked/zip"
node "$project/web/download_test.mjs" "$unpacked/tar/rechenuebungen-$version-web"
