# shellcheck shell=bash
# One dialogue of each program, for the checks of the downloads: the bytes are those of every
# platform. Sourced by a check.
# run_download_dialogues FOLDER SUFFIX LINE_END [LAUNCHER...] runs FOLDER/PROGRAM SUFFIX with each
# line of its input ended by LINE_END, and fails on the first that writes other bytes.
run_download_dialogues() {
    local folder=$1 suffix=$2 end=$3 program actual
    shift 3
    local -A input expected
    input[rechteck]="2.5${end}4.1${end}"
    expected[rechteck]=$'Eingabe der Laenge des Rechtecks:\tEingabe der Breite des Rechtecks:\t\r\n\r\nFlaeche = 10.25, Umfang = 13.2\r\nund die Diagonale = 4.80208\r\nUm weiterzumachen, press any key...'
    input[teilung]="17${end}5${end}"
    expected[teilung]=$'Eingabe einer natuerlichen Zahl:\t\tEingabe einer weiteren natuerlichen Zahl:\t\r\n5 ist in 17 3-mal enthalten. Der Rest der Division betraegt: 2\r\n\r\nUm weiterzumachen, press any key...'
    input[wechsel]="3${end}8${end}"
    expected[wechsel]=$'Eingabe der 1. Zahl:\tEingabe der 2. Zahl:\t\r\nDie 1. Zahl lautet 3, die zweite Zahl lautet 8\r\n\r\nDie 1. Zahl lautet nun 8, die zweite Zahl lautet 3\r\n\r\nUm weiterzumachen, press any key...'
    for program in rechteck teilung wechsel; do
        actual=$(printf %s "${input[$program]}" | "$@" "$folder/$program$suffix"; echo "status $?")
        if [[ $actual != "${expected[$program]}status 0" ]]; then
            echo "$program$suffix wrote: $(printf %q "$actual")"
            return 1
        fi
    done
}
