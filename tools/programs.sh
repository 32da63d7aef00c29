# shellcheck shell=bash
# The exercises' programs, for the scripts: the array `programs`, read from cmake/programs.txt.
# Sourced; the list is found from where this file is, whatever the caller's folder is.
# shellcheck disable=SC2034 # read by the scripts that source this
mapfile -t programs < <(grep -E '^[a-z]+$' "$(dirname "${BASH_SOURCE[0]}")/../cmake/programs.txt")
