#!/usr/bin/env bash
# Usage: release/make/sign_release.sh FOLDER
# Signs a release folder: its packages become a signed apt repository in apt/ (suite stable,
# component main, an index for each architecture), with the public key as a binary keyring in apt/
# and as rechenuebungen-archive-keyring.pgp, apt/rechenuebungen.sources for the address
# RECHENUEBUNGEN_APT_URL (an example without it), and SHA256SUMS.asc beside SHA256SUMS. The key is
# the OpenPGP secret key in the file RECHENUEBUNGEN_SIGNING_KEY (Ed25519, or RSA of 3072 bits or
# more, no passphrase), else a throwaway key for this run alone. All but the signatures and a
# throwaway keyring is the same on every run: the date is source_date_epoch.sh's.
set -euo pipefail
dist=$(realpath "$1")
tools=$(realpath "$(dirname "$0")/../../tools")
# shellcheck source=../../tools/linux_platforms.sh
source "$tools/linux_platforms.sh"
"$tools/install_missing.sh" apt-utils gnupg xz-utils
SOURCE_DATE_EPOCH=$("$(dirname "$0")/source_date_epoch.sh")
export SOURCE_DATE_EPOCH
keyring_name=rechenuebungen-archive-keyring.pgp

GNUPGHOME=$(mktemp -d)
export GNUPGHOME
# The agent that gpg starts for the secret key ends with the folder.
forget_key() {
    gpgconf --kill all 2>/dev/null || true
    gpgconf --remove-socketdir 2>/dev/null || true
    rm -rf "$GNUPGHOME"
}
trap forget_key EXIT
gpg=(gpg --batch --quiet --no-tty --pinentry-mode loopback --passphrase '')

if [[ -n ${RECHENUEBUNGEN_SIGNING_KEY:-} ]]; then
    "${gpg[@]}" --import "$RECHENUEBUNGEN_SIGNING_KEY"
    # sec/ssb records: the key's length (3), algorithm (4), capabilities (12) and curve (17).
    # Every key that can sign must be one that both gpgv and sqv accept.
    weak=$("${gpg[@]}" --list-secret-keys --with-colons | awk -F: '
        ($1 == "sec" || $1 == "ssb") && $12 ~ /s/ &&
            !($4 == 22 && $17 == "ed25519") && !($4 == 1 && $3 >= 3072) { print $5 }')
    [[ -z $weak ]] ||
        { echo "a signing key neither Ed25519 nor RSA of 3072 bits or more: $weak" >&2; exit 1; }
    echo "signing with the key of RECHENUEBUNGEN_SIGNING_KEY"
else
    "${gpg[@]}" --quick-generate-key \
        "rechenuebungen throwaway test key, not for distribution" ed25519 sign never
    echo "no RECHENUEBUNGEN_SIGNING_KEY: signing with a throwaway key made for this run alone" \
        "(a test key, not for distribution)"
fi
mapfile -t primaries < <("${gpg[@]}" --list-secret-keys --with-colons |
    awk -F: '$1 == "fpr" && previous == "sec" { print $10 } { previous = $1 }')
((${#primaries[@]} == 1)) ||
    { echo "the key file holds ${#primaries[@]} secret keys, not one" >&2; exit 1; }
echo "key fingerprint: ${primaries[0]}"
sign() {  # FILE SIGNATURE GPG_OPTION...: with SHA-512
    "${gpg[@]}" --local-user "${primaries[0]}" --digest-algo SHA512 --yes "${@:3}" -o "$2" "$1"
}

apt=$dist/apt
rm -rf "$apt" "${dist:?}/$keyring_name" "$dist/SHA256SUMS.asc"
pool=pool/main/r/rechenuebungen
mkdir -p "$apt/$pool"
cp "$dist"/*.deb "$apt/$pool/"
cd "$apt"
mapfile -t architectures < <(linux_platforms architecture)
for architecture in "${architectures[@]}"; do
    index=dists/stable/main/binary-$architecture
    mkdir -p "$index"
    apt-ftparchive -o APT::FTPArchive::MD5=false -o APT::FTPArchive::SHA1=false \
        --arch "$architecture" packages "$pool" >"$index/Packages"
    gzip -9 -n -k "$index/Packages"
    xz -9 -k --threads=1 "$index/Packages"
done
setting=APT::FTPArchive::Release
date=$(LC_ALL=C date -u -d "@$SOURCE_DATE_EPOCH" '+%a, %d %b %Y %H:%M:%S +0000')
apt-ftparchive -o APT::FTPArchive::Release::MD5=false -o APT::FTPArchive::Release::SHA1=false \
    -o "$setting::Origin=rechenuebungen" -o "$setting::Label=rechenuebungen" \
    -o "$setting::Suite=stable" -o "$setting::Codename=stable" -o "$setting::Components=main" \
    -o "$setting::Architectures=${architectures[*]}" \
    -o "$setting::Date=$date" \
    -o "$setting::Description=Rechenübungen: rechteck, teilung, wechsel" \
    release dists/stable >Release
mv Release dists/stable/Release
sign dists/stable/Release dists/stable/InRelease --clearsign
sign dists/stable/Release dists/stable/Release.gpg --armor --detach-sign
"${gpg[@]}" --export --export-options export-minimal "${primaries[0]}" >"$keyring_name"
cp "$keyring_name" "$dist/"
if [[ -e $dist/SHA256SUMS ]]; then
    sign "$dist/SHA256SUMS" "$dist/SHA256SUMS.asc" --armor --detach-sign
fi

url=${RECHENUEBUNGEN_APT_URL:-}
{
    [[ -n $url ]] || echo "# An example address: the repository's own comes in its place."
    printf '%s\n' "Types: deb" "URIs: ${url:-https://example.org/rechenuebungen/apt}" \
        "Suites: stable" "Components: main" "Signed-By: /etc/apt/keyrings/$keyring_name"
} >rechenuebungen.sources
[[ -n $url ]] || echo "no RECHENUEBUNGEN_APT_URL: rechenuebungen.sources names an example address"

# Readable by a web server whatever the umask.
chmod -R u=rwX,go=rX . "$dist/$keyring_name"
[[ ! -e $dist/SHA256SUMS.asc ]] || chmod 0644 "$dist/SHA256SUMS.asc"
