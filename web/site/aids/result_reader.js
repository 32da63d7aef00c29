// The console's lines, read: the run's result, once the closing message is there, the numbers as
// texts, exactly as the program wrote them, and the line typed at each prompt where the console
// shows one.

// The mark of the end of the input in the echo of a line, Ctrl-Z's, and where Ctrl-D met a read.
export const END = "^Z";
export const CLOSING = "Um weiterzumachen, press any key...";

export const PROMPTS = {
    rechteck: ["Eingabe der Laenge des Rechtecks:\t", "Eingabe der Breite des Rechtecks:\t"],
    teilung: ["Eingabe einer natuerlichen Zahl:\t\t", "Eingabe einer weiteren natuerlichen Zahl:\t"],
    wechsel: ["Eingabe der 1. Zahl:\t", "Eingabe der 2. Zahl:\t"],
};

const NUMBER = "(\\S+)";
const WHOLE = "(-?\\d+)";
export const RESULTS = {
    rechteck: [
        new RegExp(`^Flaeche = ${NUMBER}, Umfang = ${NUMBER}$`),
        new RegExp(`^und die Diagonale = ${NUMBER}$`),
    ],
    teilung: [
        new RegExp(
            `^${WHOLE} ist in ${WHOLE} ${WHOLE}-mal enthalten\\. ` +
                `Der Rest der Division betraegt: ${WHOLE}$`,
        ),
    ],
    wechsel: [
        new RegExp(`^Die 1\\. Zahl lautet ${WHOLE}, die zweite Zahl lautet ${WHOLE}$`),
        new RegExp(`^Die 1\\. Zahl lautet nun ${WHOLE}, die zweite Zahl lautet ${WHOLE}$`),
    ],
};

// The reasons teilung gives for a division it does not make.
export const REFUSALS = new Map([
    ["teilung: Division durch 0 ist nicht definiert", "zero"],
    ["teilung: keine Zahl gelesen, Division durch 0 ist nicht definiert", "unread"],
    ["teilung: Quotient ausserhalb des Zahlenbereichs", "range"],
]);

// The text typed at each prompt, read from the screen's start, or nulls where lines typed before
// the first prompt stand there. The next prompt right after an entry, on its line, shows that
// the read met the end of the input there (Ctrl-D, which a console does not echo): the entry
// ends with the end's "^Z", as after Ctrl-Z.
export function typedAtPrompts(program, lines) {
    const [first, second] = PROMPTS[program].map((prompt) => prompt.replace(/\W/g, "\\$&"));
    const [, typed, lineEnd, next] =
        lines.join("\n").match(new RegExp(`^${first}(.*?)(\n?)${second}(.*)`)) ?? [];
    return typed === undefined ? [null, null] : [lineEnd ? typed : typed + END, next];
}

// The matches of the program's result lines, in order, each on a line after the one before.
export function resultLines(program, lines) {
    const found = [];
    let from = 0;
    for (const pattern of RESULTS[program]) {
        const index = lines.findIndex((line, at) => at >= from && pattern.test(line));
        if (index < 0) {
            return null;
        }
        found.push(...pattern.exec(lines[index]).slice(1));
        from = index + 1;
    }
    return found;
}

export const READERS = {
    rechteck: ([area, perimeter, diagonal]) => ({ area, perimeter, diagonal }),
    teilung: ([divisor, dividend, quotient, remainder]) => ({
        divisor,
        dividend,
        quotient,
        remainder,
    }),
    wechsel: ([first, second, firstAfter, secondAfter]) => ({
        before: [first, second],
        after: [firstAfter, secondAfter],
    }),
};

// The lines written before the closing message, or null while it has not been written.
export function linesBeforeClosing(lines, openLine) {
    const closing = lines.findIndex((line) => line.startsWith(CLOSING));
    if (closing >= 0) {
        return lines.slice(0, closing);
    }
    return openLine.startsWith(CLOSING) ? lines : null;
}

// The run's result: { entries, ...numbers }, { entries, refusal }, or null when the lines hold
// neither (a run interrupted, or a program's text the page does not know).
export function runResult(program, lines) {
    const entries = typedAtPrompts(program, lines);
    const refusal = lines.map((line) => REFUSALS.get(line)).find(Boolean);
    if (refusal) {
        return { entries, refusal };
    }
    const numbers = resultLines(program, lines);
    return numbers && { entries, ...READERS[program](numbers) };
}

// The number the program wrote for an answer's field (the names of the practice mode's fields);
// wechsel's first and second are those after the exchange.
export const fieldValue = (result, field) =>
    ({ first: result.after?.[0], second: result.after?.[1] })[field] ?? result[field];
