# shellcheck shell=bash
# One dialogue of each program, for the checks of the downloads: the bytes are those of every
# platform, from support/dialogue_texts.json. Sourced by a check.
# run_download_dialogues FOLDER SUFFIX LINE_END [LAUNCHER...] runs FOLDER/PROGRAM SUFFIX with each
# line of its input ended by LINE_END, and fails on the first that writes other bytes.
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/programs.sh"
run_download_dialogues() {
    local folder=$1 suffix=$2 end=$3 program actual expected
    local texts
    texts="$(dirname "${BASH_SOURCE[0]}")/../../tests/support/dialogue_texts.py"
    shift 3
    for program in "${programs[@]}"; do
        expected=$(python3 "$texts" output "$program")
        actual=$(python3 "$texts" input "$program" "$end" | "$@" "$folder/$program$suffix"
            echo "status $?")
        if [[ $actual != "${expected}status 0" ]]; then
            echo "$program$suffix wrote: $(printf %q "$actual")"
            return 1
        fi
    done
}
