# shellcheck shell=bash
# The Linux platforms of a release, for its scripts, read from cmake/linux_platforms.txt by the
# names of its columns. Sourced; the table is found from where this file is, whatever the caller's
# folder is later.
linux_platforms_table=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../cmake/linux_platforms.txt")

# linux_platforms [--where COLUMN=VALUE] COLUMN... prints, a line per platform, the columns named,
# in the order named; with --where only the platforms whose COLUMN holds VALUE, failing when
# there is none. A column the table does not have is an error.
linux_platforms() {
    local where=
    (($#)) || { echo "linux_platforms: no column named" >&2; return 2; }
    if [[ ${1:-} == --where ]]; then
        where=$2
        shift 2
    fi
    awk -v wanted="$*" -v where="$where" '
        /^#/ || NF == 0 { next }
        !header {
            header = 1
            for (i = 1; i <= NF; i++) column[$i] = i
            count = split(wanted, names, " ")
            if (where != "") {
                split(where, condition, "=")
                names[0] = condition[1]
            }
            for (i = (where != "" ? 0 : 1); i <= count; i++)
                if (!(names[i] in column)) {
                    print FILENAME " has no column " names[i] > "/dev/stderr"
                    failed = 1
                    exit
                }
            next
        }
        where != "" && $(column[condition[1]]) != condition[2] { next }
        {
            found = 1
            line = $(column[names[1]])
            for (i = 2; i <= count; i++) line = line " " $(column[names[i]])
            print line
        }
        END { exit failed || (where != "" && !found) }
    ' "$linux_platforms_table"
}

# linux_compilers prints the name of Debian's package of each platform's C++ compiler.
linux_compilers() {
    linux_platforms triplet | sed 's/^/g++-/; s/^g++-x86_64-linux-gnu$/g++/'
}

