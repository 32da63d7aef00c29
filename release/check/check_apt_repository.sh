#!/usr/bin/env bash
# Usage: release/check/check_apt_repository.sh build/dist
# Checks the signed apt repository of a release as a school's computers use it:
# - each package is in its architecture's index; gpgv and sqv verify Release.gpg and
#   SHA256SUMS.asc with the shipped keyring and refuse a changed SHA256SUMS; sign_release.sh
#   refuses a key too weak for them;
# - as root: apt, served the repository on a free loopback port with its own configuration,
#   lists, cache and dpkg root (a copy of the machine's package database), takes the shipped
#   source and keyring, installs the machine's package and runs it, and refuses a changed Packages
#   file, a repository signed by another key and one unsigned;
# - a second release, the package repacked with a higher version and signed by a key of the
#   test's own, arrives with `apt-get upgrade`; removal leaves nothing of the package.
# The server and gpg's agent end with the test, whatever happens.
set -euo pipefail
dist=$(realpath "$1")
project=$(realpath "$(dirname "$0")/../..")
source "$project/release/check/download_dialogues.sh"
keyring_name=rechenuebungen-archive-keyring.pgp
keyring=$dist/$keyring_name
apt=$dist/apt

work=$(mktemp -d)
server=
export GNUPGHOME=$work/gnupg
mkdir -m 0700 "$GNUPGHOME"
cleanup() {
    [[ -z $server ]] || kill "$server" 2>/dev/null || true
    gpgconf --kill all 2>/dev/null || true
    gpgconf --remove-socketdir 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

echo "=== the repository holds the release's packages, each in its architecture's index"
pool=$apt/pool/main/r/rechenuebungen
[[ $(cd "$pool" && ls) == "$(cd "$dist" && ls -- *.deb)" ]]
for deb in "$dist"/*.deb; do
    cmp "$deb" "$pool/$(basename "$deb")"
    index=$apt/dists/stable/main/binary-$(dpkg-deb --field "$deb" Architecture)/Packages
    grep -qx "SHA256: $(sha256sum <"$deb" | cut -d' ' -f1)" "$index" ||
        { echo "$index does not list $deb"; exit 1; }
done
packages=("$pool"/*.deb)
echo "${#packages[@]} packages"

echo "=== signatures, with the shipped keyring"
cmp "$keyring" "$apt/$keyring_name"
for signed in "$apt/dists/stable/Release" "$dist/SHA256SUMS"; do
    signature=$signed.gpg
    [[ -e $signature ]] || signature=$signed.asc
    gpgv --keyring "$keyring" "$signature" "$signed" 2>&1 | grep 'Good signature'
    echo "sqv: $(sqv --keyring "$keyring" "$signature" "$signed")"
done
gpgv --keyring "$keyring" "$apt/dists/stable/InRelease" 2>&1 | grep 'Good signature'
sed 's/^./0/' "$dist/SHA256SUMS" >"$work/SHA256SUMS"
for verify in "gpgv --keyring" "sqv --keyring"; do
    # shellcheck disable=SC2086 # the command and its option
    if $verify "$keyring" "$dist/SHA256SUMS.asc" "$work/SHA256SUMS" >/dev/null 2>&1; then
        echo "$verify accepted a changed SHA256SUMS"
        exit 1
    fi
done
echo "gpgv and sqv refuse a changed SHA256SUMS"

# new_key NAME ALGORITHM: a secret key of the test's own, in the file NAME.pgp
new_key() {
    gpg --batch --quiet --passphrase '' --quick-generate-key "$1 (test key)" "$2" sign never
    gpg --batch --quiet --pinentry-mode loopback --passphrase '' --export-secret-keys "$1" \
        >"$work/$1.pgp"
}
new_key weak rsa2048
mkdir "$work/weak"
if report=$(RECHENUEBUNGEN_SIGNING_KEY=$work/weak.pgp "$project/release/make/sign_release.sh" \
    "$work/weak" 2>&1) || ! grep -q 'neither Ed25519 nor RSA of 3072' <<<"$report"; then
    echo "release/make/sign_release.sh took an RSA key of 2048 bits: $report"
    exit 1
fi
echo "release/make/sign_release.sh refuses an RSA key of 2048 bits"

((EUID == 0)) || { echo "apt and dpkg: left out (need root)"; exit 0; }

# The web server serves whatever www/apt links to, on a port it chooses.
mkdir -p "$work/www" "$work/served"
ln -s "$apt" "$work/www/apt"
: >"$work/server.log"
python3 -u -m http.server --bind 127.0.0.1 --directory "$work/www" 0 >>"$work/server.log" 2>&1 &
server=$!
for ((waited = 0; waited < 100; waited++)); do
    port=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\) .*/\1/p' "$work/server.log")
    [[ -z $port ]] || break
    sleep 0.1
done
[[ -n $port ]] || { echo "the web server did not start:"; cat "$work/server.log"; exit 1; }
serve() {  # REPOSITORY: served in place of the one before
    ln -sfn "$1" "$work/www/apt"
}

# apt reads this configuration alone: sources, keys, lists, cache and dpkg root all of its own.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$work/keyrings" \
    "$work/sources" "$work/empty" "$work/state" "$work/cache/archives/partial" "$work/log"
awk -v RS= -v ORS='\n\n' '!/^Package: rechenuebungen\n/' /var/lib/dpkg/status \
    >"$root/var/lib/dpkg/status"
# The machine's packages own no files there.
(cd "$root/var/lib/dpkg/info" &&
    dpkg-query --admindir=.. -W -f='${Package}.list\n${Package}:${Architecture}.list\n' |
    xargs touch)
native=$(dpkg --print-architecture)
cat >"$work/apt.conf" <<EOF
Dir::Etc::Main "/dev/null";
Dir::Etc::Parts "$work/empty";
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$work/sources";
Dir::Etc::Trusted "/dev/null";
Dir::Etc::TrustedParts "$work/empty";
Dir::Etc::Preferences "/dev/null";
Dir::Etc::PreferencesParts "$work/empty";
Dir::State "$work/state";
Dir::State::status "$root/var/lib/dpkg/status";
Dir::Cache "$work/cache";
Dir::Log "$work/log";
APT::Architectures { "$native"; };
APT::Sandbox::User "root";
Acquire::Languages "none";
Acquire::Retries "0";
Acquire::http::Proxy "DIRECT";
DPkg::Use-Pty "false";
DPkg::Options { "--root=$root"; "--log=$work/dpkg.log"; };
EOF
export APT_CONFIG=$work/apt.conf DEBIAN_FRONTEND=noninteractive
unset http_proxy HTTP_PROXY
url=http://127.0.0.1:$port/apt
use_keyring() {  # KEYRING: the shipped source file, with the server's address, trusting KEYRING
    cp "$1" "$work/keyrings/$keyring_name"
    sed -e "s|^URIs: .*|URIs: $url|" -e "s|/etc/apt/keyrings/|$work/keyrings/|" \
        "$apt/rechenuebungen.sources" >"$work/sources/rechenuebungen.sources"
}
installed() {
    dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Version} ${db:Status-Status}' \
        rechenuebungen 2>/dev/null || true
}

echo "=== apt-get update, install from the release, with the shipped keyring ($url)"
use_keyring "$keyring"
apt-get update
apt-get install -q -y rechenuebungen
version=$(dpkg-deb --field "$apt"/pool/main/r/rechenuebungen/*_"$native".deb Version)
[[ $(installed) == "$version installed" ]] || { echo "installed: $(installed)"; exit 1; }
run_download_dialogues "$root/usr/bin" "" $'\n'
echo "installed $version into $root; its programs ran their dialogues"

# refused DESCRIPTION MESSAGE: apt-get update, with lists afresh, fails with apt's MESSAGE.
refused() {
    local report
    rm -rf "$work/state/lists"
    if report=$(apt-get update 2>&1); then
        echo "$report"
        echo "apt accepted $1"
        exit 1
    fi
    echo "$report"
    grep -q "$2" <<<"$report" || { echo "apt refused $1, but not with: $2"; exit 1; }
    echo "refused: $1"
}
copy() {  # NAME: a copy of the released repository, to serve changed
    cp -R "$apt" "$work/served/$1"
    echo "$work/served/$1"
}

echo "=== a changed Packages file"
changed=$(copy changed)
index=$changed/dists/stable/main/binary-$native
# Another package file in place of the released one, as one who changes it on the server would.
sed -i "s/^SHA256: .*/SHA256: $(sha256sum </dev/null | cut -d' ' -f1)/" "$index/Packages"
gzip -9 -n -f -k "$index/Packages"
xz -f -k "$index/Packages"
serve "$changed"
refused "a changed Packages file" \
    "^E: Failed to fetch $url/dists/stable/main/binary-$native/Packages"

echo "=== the repository signed again by another key"
new_key other-key ed25519
mkdir "$work/served/other-key" "$work/served/next"
cp "$apt"/pool/main/r/rechenuebungen/*.deb "$work/served/other-key/"
SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^Date: //p' "$apt/dists/stable/Release")" +%s) \
    RECHENUEBUNGEN_SIGNING_KEY=$work/other-key.pgp "$project/release/make/sign_release.sh" \
    "$work/served/other-key" >/dev/null
cmp "$apt/dists/stable/Release" "$work/served/other-key/apt/dists/stable/Release"
serve "$work/served/other-key/apt"
refused "the repository signed by another key" \
    "^E: The repository '$url stable InRelease' is not signed"

echo "=== the repository unsigned"
unsigned=$(copy unsigned)
rm "$unsigned/dists/stable/InRelease" "$unsigned/dists/stable/Release.gpg"
serve "$unsigned"
refused "an unsigned repository" "^E: The repository '$url stable Release' is not signed"

echo "=== a second release, $version+1, served in the first one's place"
package=$work/package
dpkg-deb --raw-extract "$apt"/pool/main/r/rechenuebungen/*_"$native".deb "$package"
sed -i "s/^Version: .*/Version: $version+1/" "$package/DEBIAN/control"
dpkg-deb --root-owner-group --build "$package" "$work/served/next/" >/dev/null
RECHENUEBUNGEN_SIGNING_KEY=$work/other-key.pgp "$project/release/make/sign_release.sh" \
    "$work/served/next" >/dev/null
serve "$work/served/next/apt"
use_keyring "$work/served/next/$keyring_name"
rm -rf "$work/state/lists"
apt-get update
apt-get upgrade -q -y
[[ $(installed) == "$version+1 installed" ]] || { echo "installed: $(installed)"; exit 1; }
run_download_dialogues "$root/usr/bin" "" $'\n'
echo "upgraded to $version+1; its programs ran their dialogues"

echo "=== removal"
apt-get purge -q -y rechenuebungen
left=$(find "$root" -mindepth 1 ! -path "$root/var" ! -path "$root/var/lib" \
    ! -path "$root/var/lib/dpkg" ! -path "$root/var/lib/dpkg/*"
    find "$root/var/lib/dpkg/info" -name 'rechenuebungen[.:]*')
[[ -z $left && -z $(installed) ]] || { echo "left after removal: $left $(installed)"; exit 1; }
echo "removed: nothing of the package is left in $root"
