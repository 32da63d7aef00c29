// What the page adds for a learner, drawn from the console's output (console/console_output.js)
// and never from the program itself: a picture of the result once the closing message is there,
// with sentences on the learner's slips; the hints under the field (a decimal the program does not
// read, a typed tab, the closing pause until the program has ended); and the switch that turns the
// pictures off, remembered by the browser. The console page loads this module once its first
// prompt is written and hands it the output to follow, with what was written before.
import { divisionPicture } from "../pictures/division.js";
import { measureIn } from "../pictures/drawing.js";
import { rectanglePicture } from "../pictures/rectangle.js";
import { swapPicture } from "../pictures/swap.js";
import { CLOSING, linesBeforeClosing, runResult, typedAtPrompts } from "./result_reader.js";
import { slips } from "./slips.js";
import { store, stored } from "./stored_setting.js";

const PICTURES = { rechteck: rectanglePicture, teilung: divisionPicture, wechsel: swapPicture };
const STORED_SWITCH = "rechenuebungen-bilder";

const element = (id) => document.getElementById(id);
const field = element("line");
const aid = element("result-aid");
const hint = element("entry-hint");
const pictureSwitch = element("show-pictures");

const TAB_HINT = "Tab steht jetzt in der Zeile. Esc und dann Tab verlässt das Feld.";

// The hints on the line being typed: a decimal where the program reads another kind of number,
// in what was typed at the prompts or is in the field; a tab typed; the closing pause.
function showHint({ program, lines, open, status }) {
    const typed = [...typedAtPrompts(program, [...lines, open]), field.value].join("\n");
    const decimal = program === "rechteck";
    const slip = typed.match(decimal ? /\d+,\d+/ : /([+-]?\d+)[.,]\d/);
    const text = [
        slip &&
            (decimal
                ? `Kommazahlen mit Punkt: ${slip[0].replace(",", ".")}`
                : `Nur ganze Zahlen: ${slip[1]}`),
        field.value.includes("\t") && TAB_HINT,
        open.startsWith(CLOSING) && status === null && "Zum Beenden Enter drücken.",
    ]
        .filter(Boolean)
        .join("\n");
    if (hint.textContent !== text) {
        hint.textContent = text;
    }
}

// The picture drawn for the lines it shows, so that a write after the result redraws nothing.
let drawnFor = null;

function showPicture({ program, lines, open }) {
    const written = linesBeforeClosing(lines, open);
    const key = written && `${program}\n${written.join("\n")}`;
    if (key === drawnFor) {
        return;
    }
    drawnFor = key;
    const result = written && runResult(program, written);
    measureIn(aid);
    const drawn = result && PICTURES[program](result, slips(program, result.entries));
    aid.replaceChildren(...(drawn ?? []));
    aid.hidden = !result || !pictureSwitch.checked;
}

// Follows the console's output from its state so far: its runs, lines and ends, and the field.
export function followConsole(output) {
    const follow = () => {
        showHint(output);
        showPicture(output);
    };
    pictureSwitch.checked = stored(STORED_SWITCH) !== "aus";
    // The switch stands disabled until this module is here to follow it.
    pictureSwitch.disabled = false;
    pictureSwitch.addEventListener("change", () => {
        store(STORED_SWITCH, pictureSwitch.checked ? "an" : "aus");
        aid.hidden = !pictureSwitch.checked || aid.childElementCount === 0;
    });
    field.addEventListener("input", () => showHint(output));
    for (const type of ["start", "line", "open", "end"]) {
        output.addEventListener(type, follow);
    }
    follow();
}
