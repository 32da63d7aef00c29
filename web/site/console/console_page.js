// The page: the exercise chosen by the address's fragment runs in the page's console, a
// transcript of what the program writes with a text field for the line being typed, and can be
// started again once it has ended. Lines typed before the program reads them wait for it in
// order, as at a console.
import { CODE_26_SYMBOL, LineDiscipline, controlCommand } from "./line_discipline.js";
import { ConsoleOutput } from "./console_output.js";
import { Transcript } from "./console_transcript.js";
import { ConsoleInput, WasiProcess } from "./wasi_process.js";

const element = (id) => document.getElementById(id);
const form = element("console");
const field = element("line");
const statusElement = element("status");
const restartButton = element("restart");
const titleElement = element("program-title");
const currentLine = element("current-line");
const transcriptElement = element("transcript");
const resultAid = element("result-aid");
const consoleKeys = [...document.querySelectorAll(".console-keys button")];
const output = new ConsoleOutput();
const transcript = new Transcript(output, transcriptElement, element("prompt"));
const spoken = element("spoken");

const programLinks = new Map(
    [...document.querySelectorAll("nav a[data-program]")].map((link) => [
        link.dataset.program,
        link,
    ]),
);
const modules = new Map();
let session = null;
// A learning platform's record of the lesson of the exercise and mode the page was launched with.
// A platform shows the page in a frame or in a window it opened, and only there is the lesson's
// code loaded.
const [, launchedMode = "ausprobieren"] = addressParts();
const launched = chosenProgram();
const lesson =
    window.parent !== window || window.opener
        ? import("../classroom/scorm_session.js")
              .then(({ startLesson }) => startLesson(launched, launchedMode))
              .catch(() => null)
        : Promise.resolve(null);

// The chosen program's download, started by the page before this module ran, or a new one.
function downloaded(name) {
    const early = window.programDownload;
    if (early?.name === name) {
        window.programDownload = null;
        return early.bytes;
    }
    return window.fetchProgram(programLinks.get(name).dataset.file);
}

function compiledProgram(name) {
    if (!modules.has(name)) {
        const module = downloaded(name).then((bytes) => WebAssembly.compile(bytes));
        // A failed download may be tried again by the next start.
        module.catch(() => modules.delete(name));
        modules.set(name, module);
    }
    return modules.get(name);
}

// The address: the exercise, then after a "/" the mode, before any "?".
function addressParts() {
    return location.hash.slice(1).split("?")[0].split("/");
}

function chosenProgram() {
    const [name] = addressParts();
    return programLinks.has(name) ? name : programLinks.keys().next().value;
}

const practising = () => /^#[^/?]*\/ueben/.test(location.hash);

// The links to the exercises keep the mode, those to the modes the exercise.
function showChoice(name) {
    const mode = (ueben) => (ueben ? "/ueben" : "");
    for (const link of document.querySelectorAll("nav a")) {
        const { program = name, mode: linked } = link.dataset;
        link.hash = program + mode(linked ? linked === "ueben" : practising());
        link.ariaCurrent = link.hash === `#${name}${mode(practising())}` ? "page" : null;
    }
    titleElement.textContent = `Konsole: ${name}`;
}

// The field asks the layout for room for its whole entry.
function fitField() {
    field.style.setProperty("--entry-length", String(field.value.length));
}

// A change of the field's text by the page, which its listeners (the field's fit, the hints in
// learning_aids.js) take as typed.
function changed() {
    field.dispatchEvent(new Event("input"));
}

function setField(text) {
    field.value = text;
    changed();
}

// The field is named by the line it answers, for screen readers.
function labelField() {
    field.setAttribute("aria-label", output.open.trim() || "Eingabe");
}

// A prompt's closing tabs lead the field to its column. Where the line has no room for the field
// there, they are left out and the field takes the next line: otherwise an engine that does not
// let them hang past the line's end breaks the prompt's words to make room for them. The room is
// the layout's own: the tabs are put back, and left out again if the field then stands below.
function fitPrompt() {
    const blanks = transcript.blanks();
    if (blanks) {
        blanks.hidden = false;
        blanks.hidden = field.offsetTop >= blanks.offsetTop + blanks.offsetHeight;
    }
}

// Once the program has written something:
// - The prompt is fitted again whenever the line changes size. It is fitted in the next frame:
//   hiding the tabs changes the line's height, and a change of an observed size inside its own
//   observer's callback is a loop the engine reports as an error. Before the first write there is
//   nothing to fit, and WebKit has been seen to report such a loop while the page's first layout
//   settles, though the callback changes nothing.
// - The aids for a learner (learning_aids.js), which follow the console's output from outside,
//   are fetched. A timer set in the frame that draws the first prompt runs after that frame is
//   painted, so that not even a copy in the browser's cache delays it.
let written = false;

function afterFirstWrite() {
    written = true;
    new ResizeObserver(() => requestAnimationFrame(fitPrompt)).observe(currentLine);
    new ResizeObserver(showResult).observe(resultAid);
    const aids = () => import("../aids/learning_aids.js").then((aid) => aid.followConsole(output));
    requestAnimationFrame(() => setTimeout(() => aids().catch(() => {})));
}

function write(text) {
    output.write(text);
    if (!written) {
        afterFirstWrite();
    }
    fitPrompt();
    labelField();
    if (document.activeElement === field) {
        field.scrollIntoView({ block: "nearest" });
    }
}

// What the program writes between two reads is announced once, whole: the prompts, results and
// closing line without the echo of what was typed, which the transcript (not announced itself)
// also shows. The program writes a line piece by piece; it has written them all when the turn
// it runs in is over.
let unspoken = "";

function speak(text) {
    if (!unspoken) {
        queueMicrotask(() => {
            spoken.textContent = unspoken;
            unspoken = "";
        });
    }
    unspoken += text;
}

// An Enter this soon after the end is taken for one more press of the key that ended the closing
// pause, not for a wish to start again, which would take the result off the screen.
const RESTART_GUARD_MS = 1000;
let endedAt = 0;

// status: the program's exit status, NaN where it could not run.
function finish(current, text, status) {
    if (session !== current) {
        return;
    }
    current.running = false;
    field.readOnly = true;
    statusElement.textContent = text;
    output.end(status);
    showEnd(true);
}

// A run's result in view: its lines, from the first written after the last entry, the restart
// button and the picture of the result; where the window cannot hold them all, the first lines.
function showResult() {
    if (practising()) {
        return;
    }
    const lines = [...transcriptElement.children].slice(session.outputFrom);
    for (const box of [restartButton, resultAid, lines.find((line) => line.textContent)]) {
        box?.scrollIntoView({ block: "nearest" });
    }
}

// After the end the console's keys do nothing and look so, and the focus, if it was in the console,
// goes to the restart button, with the result kept in view.
function showEnd(ended) {
    for (const key of consoleKeys) {
        key.disabled = ended;
    }
    restartButton.hidden = !ended;
    if (ended && (document.activeElement === field || document.activeElement === document.body)) {
        endedAt = performance.now();
        restartButton.focus({ preventScroll: true });
        showResult();
    }
}

// The end in a learner's words: a run to its end (status 0), one stopped by Ctrl-C (130), and
// teilung's refusal of a division (1).
function statusText(name, status) {
    const words =
        status === 0
            ? "ist fertig"
            : status === 130
              ? "wurde abgebrochen"
              : "hat die Aufgabe nicht gerechnet";
    return `Das Programm ${name} ${words}.`;
}

async function run(current, input) {
    const program = await compiledProgram(current.name);
    // The other exercises are fetched while this one runs, so that they start at once, offline too.
    for (const other of programLinks.keys()) {
        compiledProgram(other).catch(() => {});
    }
    if (session !== current || current.interruptedEarly) {
        return 130;
    }
    const decoder = new TextDecoder();
    current.process = new WasiProcess(program, input, (fd, bytes) => {
        if (session === current) {
            if (current.echoed) {
                current.echoed = false;
                current.outputFrom = transcriptElement.childElementCount;
            }
            const text = decoder.decode(bytes, { stream: true });
            write(text);
            speak(text);
        }
    });
    return current.process.run();
}

// A run for the practice mode is given typed(), called whenever the program waits for input, which
// types for the learner; the console takes no focus then.
async function start(name, typed) {
    // A program still loading has no process yet; it sees in run() that it was left.
    session?.process?.interrupt();
    const input = new ConsoleInput();
    if (typed) {
        const wait = input.nextDelivery.bind(input);
        input.nextDelivery = () => (queueMicrotask(typed), wait());
    }
    const current = { name, running: true };
    current.lines = new LineDiscipline({
        echo: (text) => {
            current.echoed = true;
            write(text);
        },
        deliver: (bytes) => input.deliver(bytes),
        interrupt: () => {
            current.interruptedEarly = true;
            current.process?.interrupt();
        },
    });
    session = current;
    showChoice(name);
    showEnd(false);
    statusElement.textContent = `Das Programm ${name} läuft.`;
    output.start(name);
    spoken.textContent = "";
    labelField();
    // What was typed for the program left behind is no answer to this one.
    setField("");
    field.readOnly = false;
    if (!typed) {
        field.focus();
    }
    try {
        const status = await run(current, input);
        if (status === 0 && !typed) {
            lesson.then((record) => record?.completed(name));
        }
        finish(current, statusText(name, status), status);
        return status;
    } catch (error) {
        finish(current, `Das Programm ${name} konnte nicht laufen: ${error.message}`, NaN);
    }
}

// Takes the line out of the field and hands it to the console command.
function command(name) {
    if (!session?.running) {
        return;
    }
    const line = field.value;
    setField("");
    session.lines[name](line);
}

function insertCode26() {
    if (!session?.running) {
        return;
    }
    field.setRangeText(CODE_26_SYMBOL, field.selectionStart, field.selectionEnd, "end");
    changed();
}

const KEY_COMMANDS = {
    endInput: () => command("endInput"),
    code26: insertCode26,
    interrupt: () => command("interrupt"),
    clearLine: () => {
        setField("");
    },
};

// Tab is white space in the line, as at a console; Escape lets the next Tab leave the field, and
// Shift-Tab always does.
let tabLeaves = false;

function typeTab(event) {
    const leave = tabLeaves || event.shiftKey || event.ctrlKey || event.altKey || event.metaKey;
    tabLeaves = false;
    if (!leave && session?.running) {
        event.preventDefault();
        field.setRangeText("\t", field.selectionStart, field.selectionEnd, "end");
        changed();
    }
}

field.addEventListener("keydown", (event) => {
    if (event.isComposing) {
        return;
    }
    if (event.key === "Tab") {
        typeTab(event);
        return;
    }
    tabLeaves = event.key === "Escape";
    const name = controlCommand(event);
    if (name && session?.running) {
        event.preventDefault();
        KEY_COMMANDS[name]();
    }
});
// A text field keeps one line: pasted lines are entered one by one, as a console reads them,
// and the text after the last line end stays in the field.
field.addEventListener("paste", (event) => {
    const lines = event.clipboardData.getData("text/plain").replaceAll("\r\n", "\n").split("\n");
    if (lines.length === 1 || !session?.running) {
        return;
    }
    event.preventDefault();
    const rest = lines.pop();
    field.setRangeText(lines.shift(), field.selectionStart, field.selectionEnd, "end");
    command("enter");
    for (const line of lines) {
        setField(line);
        command("enter");
    }
    setField(rest);
});
field.addEventListener("input", fitField);
// Enter in the field, from a keyboard or a phone's send key, submits the form.
form.addEventListener("submit", (event) => {
    event.preventDefault();
    command("enter");
});
form.addEventListener("click", () => {
    if (getSelection().isCollapsed) {
        field.focus();
    }
});
const buttonCommands = {
    "send-line": () => command("enter"),
    "end-input": () => command("endInput"),
    "send-26": () => {
        insertCode26();
        command("enter");
    },
    interrupt: () => command("interrupt"),
};
for (const [id, run] of Object.entries(buttonCommands)) {
    element(id).addEventListener("click", () => {
        run();
        field.focus();
    });
}
restartButton.addEventListener("click", () => start(chosenProgram()));
restartButton.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && (event.repeat || performance.now() - endedAt < RESTART_GUARD_MS)) {
        event.preventDefault();
    }
});
// The QR code of the page's address, for a projector, and the teacher's form of a series of
// tasks: their code is loaded only when asked for.
const onRequest = (id, load) =>
    element(id).addEventListener("click", ({ currentTarget }) => {
        const label = currentTarget.textContent.split(":")[0];
        load()
            .then((show) => show(currentTarget))
            .catch(() => {
                currentTarget.textContent = `${label}: ohne Verbindung nicht verfügbar`;
            });
    });
onRequest("show-address-code", () =>
    import("../classroom/address_code.js").then(({ showAddressCode }) => showAddressCode),
);
onRequest("compose-series", () =>
    import("../classroom/series_form.js").then(({ showSeriesForm }) => showSeriesForm),
);

// The practice mode ("Üben") and the worksheet ("Arbeitsblatt", #NAME/arbeitsblatt): each module,
// loaded only when chosen, is given the lesson and the console: a start of the exercise's program
// whose typer is called whenever the program waits for input, a line typed and entered, the
// console's output and its visibility. The console's section says whether its dialogue is shown, for the modules'
// styles, which hide the restart and the console's keys too.
let practice = null;
const section = form.parentNode;

function showConsole(visible) {
    section.dataset.console = visible ? "shown" : "hidden";
}

function choose() {
    const name = chosenProgram();
    const chosen = location.hash;
    const sheet = addressParts()[1] === "arbeitsblatt";
    practice?.remove();
    if (!practising() && !sheet) {
        delete section.dataset.console;
        start(name);
        return;
    }
    showConsole(false);
    showChoice(name);
    (sheet ? import("../classroom/worksheet.js") : import("../practice/practice_view.js")).then(
        ({ worksheetView, practiceView = worksheetView }) => {
            if (location.hash === chosen) {
                const type = (text) => {
                    setField(text);
                    command("enter");
                };
                const begin = (typer) => start(name, typer);
                const terminal = { start: begin, type, output, show: showConsole };
                practice = practiceView(name, lesson, terminal);
                section.querySelector("nav").after(practice);
            }
        },
        () => {
            showConsole(true);
            statusElement.textContent =
                `${sheet ? "Arbeitsblatt" : "Üben"}: ohne Verbindung nicht verfügbar`;
        },
    );
}

window.addEventListener("hashchange", choose);
choose();

if ("serviceWorker" in navigator) {
    window.addEventListener("load", () => {
        navigator.serviceWorker.register("service_worker.js").catch(() => {});
    });
}
