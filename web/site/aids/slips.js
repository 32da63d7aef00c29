import { END } from "./result_reader.js";

// How the programs read a number from the start of a line: white space, a sign and the white
// space after it, then the digits of a decimal with its point and exponent (rechteck) or of a whole
// number; a decimal's exponent letter without digits fails the read.
const DECIMAL_READ = /^\s*[+-]?\s*(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?/;
const WHOLE_READ = /^\s*[+-]?\s*\d+/;
// The numbers each program reads, by name, in the accusative.
const ENTRY_NAMES = {
    rechteck: ["die Länge", "die Breite"],
    teilung: ["die erste Zahl", "die zweite Zahl"],
    wechsel: ["die 1. Zahl", "die 2. Zahl"],
};

// The learner's slips that the lines typed at the prompts show, as sentences' texts: what the
// program took of a decimal it cannot read whole, and the first number it read none for, and why.
// A read takes what the one before left of its line, or else the next entry. Where a read went on
// past the lines the page sees (an entry of white space or a sign only), nothing more is told.
export function slips(program, entries) {
    const whole = program !== "rechteck";
    const found = [];
    let rest = "";
    for (const [index, name] of ENTRY_NAMES[program].entries()) {
        const text = rest.trim() ? rest : entries[index];
        if (!/[^\s+-]/.test(text ?? "")) {
            break;
        }
        const [taken = ""] = text.match(whole ? WHOLE_READ : DECIMAL_READ) ?? [];
        const number = Number(taken.replace(/\s/g, ""));
        rest = text.slice(taken.length);
        const large = whole && (number > 2147483647 || number < -2147483648);
        if (!taken || large || (!whole && /^[eE]/.test(rest))) {
            const why = text.trim().startsWith(END)
                ? "Dort war die Eingabe zu Ende."
                : `Dort stand „${text.trim()}“${large ? ", zu groß für das Programm" : ""}.`;
            const after = index ? "" : " Danach hat es nichts mehr gelesen.";
            found.push(`Für ${name} hat das Programm keine Zahl gelesen: ${why}${after}`);
            break;
        }
        if ((whole ? /^[.,]\d/ : /^,\d/).test(rest)) {
            const kind = whole ? "nur ganze Zahlen" : "Kommazahlen nur mit Punkt";
            const took = `Von „${text.trim()}“ hat das Programm nur ${taken.trim()} gelesen`;
            found.push(`${took}: Es liest ${kind}.`);
        }
    }
    return found;
}
