# shellcheck shell=bash
# The Linux platforms of a release, for its scripts: linux_platforms prints the rows of
# cmake/linux_platforms.txt (Debian's architecture, triplet, qemu's processor, the package's oldest
# processor, the tarball's processor and its oldest processor), without the comments. Sourced.
linux_platforms() {
    grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/../cmake/linux_platforms.txt"
}
