// What a console does with a typed line before the program reads it. The line is edited in a
// text field; Enter hands it with a line feed to the program, Ctrl-D hands over what is typed
// without a line end (on an empty line a read that yields no bytes), Ctrl-Z puts the character
// with code 26 into the line, Ctrl-C interrupts the program. The transcript echoes each line as
// the console would, code 26 as "^Z".

// The field shows code 26 as the Unicode symbol for it, which no one types by chance.
export const CODE_26_SYMBOL = "\u241a";
const CODE_26 = "\x1a";

// The console commands of the control keys.
const CONTROL_KEYS = new Map([
    ["d", "endInput"],
    ["z", "code26"],
    ["c", "interrupt"],
    ["u", "clearLine"],
]);

export function controlCommand(event) {
    if (!event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) {
        return null;
    }
    return CONTROL_KEYS.get(event.key.toLowerCase()) ?? null;
}

export class LineDiscipline {
    #encoder = new TextEncoder();
    #echo;
    #deliver;
    #interrupt;

    // echo(text) adds text to the transcript, deliver(bytes) hands bytes to the program's
    // input, interrupt() ends the program.
    constructor({ echo, deliver, interrupt }) {
        this.#echo = echo;
        this.#deliver = deliver;
        this.#interrupt = interrupt;
    }

    enter(line) {
        this.#echo(`${shown(line)}\n`);
        this.#deliver(this.#encoder.encode(`${received(line)}\n`));
    }

    endInput(line) {
        this.#echo(shown(line));
        this.#deliver(this.#encoder.encode(received(line)));
    }

    interrupt(line) {
        this.#echo(`${shown(line)}^C\n`);
        this.#interrupt();
    }
}

function shown(line) {
    return line.replaceAll(CODE_26_SYMBOL, "^Z");
}

function received(line) {
    return line.replaceAll(CODE_26_SYMBOL, CODE_26);
}
