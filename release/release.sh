#!/usr/bin/env bash
# Usage: release/release.sh
# Makes a release into build/dist/, every platform's programs built afresh by the dist-* presets:
# each Linux platform's package and static tarball (cmake/linux_platforms.txt), the Windows zips
# and MSIs, the web archives, the SCORM 1.2 package for learning platforms, SHA256SUMS over them,
# then the signatures and the apt repository (make/sign_release.sh). Every file but the
# signatures (and a throwaway key) is the same, byte for byte, on every run for the same source:
# the time is make/source_date_epoch.sh's, order, owners and modes are fixed, and no build path
# is recorded, which this checks. Installs the Debian packages the builds need when run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

source tools/linux_platforms.sh
mapfile -t compilers < <(linux_compilers)
tools/install_missing.sh cmake ninja-build binutils dpkg-dev python3 "${compilers[@]}" \
    g++-mingw-w64-x86-64 g++-mingw-w64-i686 wixl msitools faketime clang wasi-libc \
    libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32 binaryen nodejs
SOURCE_DATE_EPOCH=$(release/make/source_date_epoch.sh)
export SOURCE_DATE_EPOCH

dist=build/dist
rm -rf "$dist" build/dist-*
mkdir -p "$dist"
# build PRESET FOLDER [CMAKE ARGUMENT...] configures and builds the default targets afresh.
build() {
    echo "=== $2"
    cmake --preset "$1" -B "build/$2" "${@:3}" --log-level=WARNING >/dev/null
    cmake --build "build/$2"
}
roots=()
while read -r architecture processor; do
    build dist-deb "dist-deb-$architecture" -DLINUX_PLATFORM="$architecture"
    cmake --build "build/dist-deb-$architecture" --target debian_package
    cp "build/dist-deb-$architecture"/rechenuebungen_*.deb "$dist/"
    build dist-tarball "dist-linux-$processor" -DLINUX_PLATFORM="$architecture"
    cp "build/dist-linux-$processor"/rechenuebungen-*.tar.gz "$dist/"
    roots+=("build/dist-deb-$architecture/debian_root" "build/dist-linux-$processor/archive_root")
done < <(linux_platforms architecture tarball_processor)
# Raspberry Pi OS calls the ARMv6 of the first Pis and the Zero armhf, on which Debian's armhf C
# library (ARMv7) cannot run: the armhf package carries the armv6 tarball's static programs.
release/make/make_deb.sh build/dist-deb-armhf "$dist"/rechenuebungen_*_armhf.deb \
    build/dist-linux-armv6/archive_root
for platform in win64 win32 web; do
    build "dist-$platform" "dist-$platform"
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/dist-win64/CMakeCache.txt)
# For Windows the zip, and the same files as a Windows Installer package.
for platform in win64 win32; do
    cp "build/dist-$platform/rechenuebungen-$version-$platform.zip" "$dist/"
    release/make/make_msi.sh "build/dist-$platform/archive_root" "$platform" "$version" \
        "$dist/rechenuebungen-$version-$platform.msi" 2>/dev/null
done

# The site as the web build leaves it, with a guide for whoever puts it on a server.
web=rechenuebungen-$version-web
web_root=build/dist-web/download
rm -rf "$web_root"
cp -R build/dist-web/site "$web_root"
sed "s/@PROJECT_VERSION@/$version/" release/inputs/web_readme.txt.in >"$web_root/README.txt"
cp LICENSE "$web_root/LICENSE.txt"
for archive in "$web.tar.gz" "$web.zip"; do
    release/make/make_archive.py "$web_root" "$web" "$dist/$archive"
done
# The same page for a learning platform, its manifest at the zip's root.
scorm_root=build/dist-web/scorm
release/make/make_scorm.py "$web_root" "$scorm_root" "$version"
release/make/make_archive.py "$scorm_root" . "$dist/rechenuebungen-$version-scorm.zip"

# What the downloads hold names no folder of this machine's.
roots+=(build/dist-win64/archive_root build/dist-win32/archive_root "$web_root" "$scorm_root")
if grep -rlF "$source" "${roots[@]}" ||
    find "${roots[@]}" -name '*.gz' -exec zgrep -lF "$source" {} +; then
    echo "the files above record the build path $source" >&2
    exit 1
fi

# shellcheck disable=SC2012 # the release's own names, plain ASCII
sums=$(cd "$dist" && ls | LC_ALL=C sort | xargs sha256sum --)
echo "$sums" >"$dist/SHA256SUMS"
echo "=== $dist/apt, signatures"
release/make/sign_release.sh "$dist"
echo "=== $dist"
cat "$dist/SHA256SUMS"
