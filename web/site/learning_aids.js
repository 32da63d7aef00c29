// What the page adds for a learner, read from the console as it stands and never from the program
// itself: a picture of the result once the closing message is there, a hint on a decimal comma
// typed for rechteck, and the switch that turns the pictures off, remembered by the browser. The
// console page loads this module once its first prompt is written.
import { divisionPicture } from "./division_picture.js";
import { rectanglePicture } from "./rectangle_picture.js";
import { linesBeforeClosing, runResult } from "./run_results.js";
import { swapPicture } from "./swap_picture.js";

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
