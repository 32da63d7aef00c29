// The line editing a console does for a program that reads its standard input: typed characters
// are echoed and collected, Backspace takes back the last one, and Enter hands the line with a
// line feed to the program. Ctrl-D hands over the line typed so far without a line end, which on
// an empty line is a read that yields no bytes; Ctrl-Z stands for the character with code 26,
// sent with the line on Enter; Ctrl-C interrupts the program.

const ENTER = "\r";
const BACKSPACE = "\x7f";
const CONTROL_H = "\b";
const CONTROL_C = "\x03";
const CONTROL_D = "\x04";
const CONTROL_Z = "\x1a";
const ESCAPE = "\x1b";

// How a character of the line stands on the screen.
function shown(character) {
    return character === CONTROL_Z ? "^Z" : character;
}

function isPrintable(character) {
    return character >= " " && character !== BACKSPACE;
}

export class LineDiscipline {
    #line = [];
    #encoder = new TextEncoder();
    #echo;
    #deliver;
    #interrupt;

    // echo(text) shows text on the screen, deliver(bytes) hands bytes to the program's input,
    // interrupt() ends the program.
    constructor({ echo, deliver, interrupt }) {
        this.#echo = echo;
        this.#deliver = deliver;
        this.#interrupt = interrupt;
    }

    // Takes what the terminal reports for a key or a paste.
    receive(data) {
        // Cursor and function keys arrive as escape sequences; a console line has no use for them.
        if (data.startsWith(ESCAPE)) {
            return;
        }
        for (const character of data) {
            this.#receiveCharacter(character);
        }
    }

    #receiveCharacter(character) {
        switch (character) {
            case ENTER:
                this.#echo("\r\n");
                this.#handOver("\n");
                break;
            case BACKSPACE:
            case CONTROL_H:
                this.#eraseLast();
                break;
            case CONTROL_D:
                this.#handOver("");
                break;
            case CONTROL_C:
                this.#echo("^C\r\n");
                this.#line = [];
                this.#interrupt();
                break;
            case CONTROL_Z:
                this.#append(character);
                break;
            default:
                if (isPrintable(character)) {
                    this.#append(character);
                }
        }
    }

    #append(character) {
        this.#line.push(character);
        this.#echo(shown(character));
    }

    #eraseLast() {
        const last = this.#line.pop();
        if (last !== undefined) {
            const width = shown(last).length;
            this.#echo("\b".repeat(width) + " ".repeat(width) + "\b".repeat(width));
        }
    }

    #handOver(ending) {
        this.#deliver(this.#encoder.encode(this.#line.join("") + ending));
        this.#line = [];
    }
}
