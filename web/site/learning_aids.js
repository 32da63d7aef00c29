// What the page adds for a learner, read from the console as it stands and never from the program
// itself: a picture of the result once the closing message is there, a hint on a decimal comma
// typed for rechteck, and the switch that turns the pictures off, remembered by the browser. The
// console page loads this module once its first prompt is written. A run's result is read from the
// console's lines once the closing message is there: the numbers as texts, exactly as the program
// wrote them, and the line typed at each prompt where the console shows one.
import { divisionPicture, rectanglePicture, swapPicture } from "./result_picture.js";

const CLOSING = "Um weiterzumachen, press any key...";

const PROMPTS = {
    rechteck: ["Eingabe der Laenge des Rechtecks:\t", "Eingabe der Breite des Rechtecks:\t"],
    teilung: ["Eingabe einer natuerlichen Zahl:\t\t", "Eingabe einer weiteren natuerlichen Zahl:\t"],
    wechsel: ["Eingabe der 1. Zahl:\t", "Eingabe der 2. Zahl:\t"],
};

const NUMBER = "(\\S+)";
const WHOLE = "(-?\\d+)";
const RESULTS = {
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
const REFUSALS = new Map([
    ["teilung: Division durch 0 ist nicht definiert", "zero"],
    ["teilung: keine Zahl gelesen, Division durch 0 ist nicht definiert", "unread"],
    ["teilung: Quotient ausserhalb des Zahlenbereichs", "range"],
]);

// The text typed at each prompt on the prompt's own line, or null where the line shows none (the
// prompt not on a line of its own, or the next prompt right after it).
function typedAtPrompts(program, lines) {
    const prompts = PROMPTS[program];
    return prompts.map((prompt) => {
        const line = lines.find((candidate) => candidate.startsWith(prompt));
        const typed = line?.slice(prompt.length);
        return typed === undefined || prompts.some((other) => typed.startsWith(other))
            ? null
            : typed;
    });
}

// The matches of the program's result lines, in order, each on a line after the one before.
function resultLines(program, lines) {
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

const READERS = {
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
function linesBeforeClosing(lines, openLine) {
    const closing = lines.findIndex((line) => line.startsWith(CLOSING));
    if (closing >= 0) {
        return lines.slice(0, closing);
    }
    return openLine.startsWith(CLOSING) ? lines : null;
}

// The run's result: { entries, ...numbers }, { entries, refusal }, or null when the lines hold
// neither (a run interrupted, or a program's text the page does not know).
function runResult(program, lines) {
    const entries = typedAtPrompts(program, lines);
    const refusal = lines.map((line) => REFUSALS.get(line)).find(Boolean);
    if (refusal) {
        return { entries, refusal };
    }
    const numbers = resultLines(program, lines);
    return numbers && { entries, ...READERS[program](numbers) };
}

const PICTURES = { rechteck: rectanglePicture, teilung: divisionPicture, wechsel: swapPicture };
const STORED_SWITCH = "rechenuebungen-bilder";
// A comma between digits: the programs read a full stop only.
const DECIMAL_COMMA = /\d+,\d+/;

const element = (id) => document.getElementById(id);
const transcript = element("transcript");
const openLine = element("prompt");
const field = element("line");
const aid = element("result-aid");
const hint = element("entry-hint");
const pictureSwitch = element("show-pictures");

const program = () => document.querySelector("nav a[aria-current]")?.dataset.program;
const lines = () => [...transcript.children].map((line) => line.textContent);

function showHint(name, shown) {
    const comma = name === "rechteck" && [...shown, field.value].join("\n").match(DECIMAL_COMMA);
    const text = comma ? `Kommazahlen mit Punkt: ${comma[0].replace(",", ".")}` : "";
    if (hint.textContent !== text) {
        hint.textContent = text;
    }
}

// The picture drawn for the lines it shows, so that a write after the result redraws nothing.
let drawnFor = null;

function showPicture(name, shown) {
    const written = linesBeforeClosing(shown, openLine.textContent);
    const key = written && `${name}\n${written.join("\n")}`;
    if (key === drawnFor) {
        return;
    }
    drawnFor = key;
    const result = written && runResult(name, written);
    aid.replaceChildren(...(result ? PICTURES[name](result) : []));
    aid.hidden = !result || !pictureSwitch.checked;
}

function follow() {
    const name = program();
    const shown = lines();
    showHint(name, shown);
    showPicture(name, shown);
}

function stored() {
    try {
        return localStorage.getItem(STORED_SWITCH);
    } catch {
        return null;
    }
}

function store(value) {
    try {
        localStorage.setItem(STORED_SWITCH, value);
    } catch {
        // A browser that keeps nothing for the page: the switch holds for this visit only.
    }
}

pictureSwitch.checked = stored() !== "aus";
pictureSwitch.addEventListener("change", () => {
    store(pictureSwitch.checked ? "an" : "aus");
    aid.hidden = !pictureSwitch.checked || aid.childElementCount === 0;
});
field.addEventListener("input", () => showHint(program(), lines()));
new MutationObserver(follow).observe(transcript, { childList: true });
new MutationObserver(follow).observe(openLine, {
    childList: true,
    characterData: true,
    subtree: true,
});
follow();
