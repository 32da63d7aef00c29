// The page: the exercise chosen by the address's fragment runs in a terminal, with console line
// editing in front of its standard input, and can be started again once it has ended.
import { FitAddon } from "./xterm/addon-fit.mjs";
import { Terminal } from "./xterm/xterm.mjs";
import { LineDiscipline } from "./line_discipline.js";
import { ConsoleInput, WasiProcess } from "./wasi_process.js";

const PROGRAMS = ["rechteck", "teilung", "wechsel"];
// A console's width; narrower screens get as many columns as fit.
const MAXIMUM_COLUMNS = 80;
const ROWS = 24;

const terminalElement = document.getElementById("terminal");
const statusElement = document.getElementById("status");
const restartButton = document.getElementById("restart");
const titleElement = document.getElementById("program-title");

const terminal = new Terminal({
    cols: MAXIMUM_COLUMNS,
    rows: ROWS,
    convertEol: false,
    cursorBlink: true,
    fontFamily: "monospace",
    fontSize: window.matchMedia("(max-width: 30rem)").matches ? 12 : 15,
    screenReaderMode: true,
});
const fit = new FitAddon();
terminal.loadAddon(fit);
terminal.open(terminalElement);
// Tab moves the focus on through the page instead of into the program's line.
terminal.attachCustomKeyEventHandler((event) => event.key !== "Tab");

const modules = new Map();
let session = null;

function fitColumns() {
    const proposed = fit.proposeDimensions();
    if (proposed && Number.isFinite(proposed.cols)) {
        terminal.resize(Math.min(MAXIMUM_COLUMNS, Math.max(proposed.cols, 20)), ROWS);
    }
}

function compiledProgram(name) {
    if (!modules.has(name)) {
        modules.set(
            name,
            fetch(`programs/${name}.wasm`)
                .then((response) => {
                    if (!response.ok) {
                        throw new Error(`${response.status} ${response.statusText}`);
                    }
                    return response.arrayBuffer();
                })
                .then((bytes) => WebAssembly.compile(bytes)),
        );
    }
    return modules.get(name);
}

function chosenProgram() {
    const name = location.hash.slice(1);
    return PROGRAMS.includes(name) ? name : PROGRAMS[0];
}

function showChoice(name) {
    for (const link of document.querySelectorAll("nav a")) {
        if (link.dataset.program === name) {
            link.setAttribute("aria-current", "page");
        } else {
            link.removeAttribute("aria-current");
        }
    }
    titleElement.textContent = `Konsole: ${name}`;
    terminal.textarea.setAttribute("aria-label", `Konsole des Programms ${name}, Eingabe`);
    terminalElement.setAttribute("aria-label", `Konsole des Programms ${name}`);
}

function ended(name, status) {
    statusElement.textContent =
        status === 0
            ? `Das Programm ${name} ist beendet.`
            : `Das Programm ${name} ist beendet (Status ${status}).`;
    restartButton.hidden = false;
    restartButton.focus();
}

async function start(name) {
    // A program still loading has no process yet; it sees below that it was left.
    session?.process?.interrupt();
    const input = new ConsoleInput();
    const current = { name, running: true };
    session = current;
    showChoice(name);
    restartButton.hidden = true;
    statusElement.textContent = `Das Programm ${name} läuft.`;
    terminal.reset();
    terminal.focus();
    try {
        const program = await compiledProgram(name);
        if (session !== current) {
            return;
        }
        current.process = new WasiProcess(program, input, (fd, bytes) => {
            if (session === current) {
                terminal.write(bytes);
            }
        });
        current.lines = new LineDiscipline({
            echo: (text) => terminal.write(text),
            deliver: (bytes) => input.deliver(bytes),
            interrupt: () => current.process.interrupt(),
        });
        const status = await current.process.run();
        if (session === current) {
            current.running = false;
            ended(name, status);
        }
    } catch (error) {
        if (session === current) {
            current.running = false;
            statusElement.textContent =
                `Das Programm ${name} konnte nicht laufen: ${error.message}`;
        }
    }
}

terminal.onData((data) => {
    if (session?.running && session.lines) {
        session.lines.receive(data);
    }
});
restartButton.addEventListener("click", () => start(chosenProgram()));
window.addEventListener("hashchange", () => start(chosenProgram()));
window.addEventListener("resize", fitColumns);

fitColumns();
start(chosenProgram());
