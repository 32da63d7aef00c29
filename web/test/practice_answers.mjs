// The right answers to a practice task, from the program run outside the page for the task's
// entries: the site's own WebAssembly file under node's WASI, its console lines and its numbers
// read by the test's own patterns.
import assert from "node:assert/strict";
import process from "node:process";
import { WASI } from "node:wasi";

process.removeAllListeners("warning");

// The console's lines of the program run for the entries as a learner types them: the next entry
// where the program waits at a prompt (a line that ends in blanks), Enter where it waits at the
// closing pause; each echoed. The program is the site's own WebAssembly file, under node's WASI
// but for its standard streams, which are the console's.
export async function consoleRun(origin, file, entries) {
    const answer = await fetch(`${origin}/${file}`, { headers: { "Accept-Encoding": "identity" } });
    const module = await WebAssembly.compile(await answer.arrayBuffer());
    const wasi = new WASI({ version: "preview1", args: [file], env: {}, returnOnExit: true });
    const imports = wasi.getImportObject();
    const calls = imports.wasi_snapshot_preview1;
    const typed = [...entries];
    const decoder = new TextDecoder();
    let screen = "";
    let waiting = Buffer.alloc(0);
    let memory = null;
    const buffers = (iovs, count) => {
        const view = new DataView(memory.buffer);
        return Array.from({ length: count }, (_, index) => {
            const start = view.getUint32(iovs + 8 * index, true);
            return new Uint8Array(memory.buffer, start, view.getUint32(iovs + 8 * index + 4, true));
        });
    };
    const fdWrite = calls.fd_write;
    calls.fd_write = (fd, iovs, count, written) => {
        if (fd !== 1 && fd !== 2) {
            return fdWrite(fd, iovs, count, written);
        }
        const pieces = buffers(iovs, count);
        screen += pieces.map((piece) => decoder.decode(piece, { stream: true })).join("");
        const total = pieces.reduce((sum, piece) => sum + piece.length, 0);
        new DataView(memory.buffer).setUint32(written, total, true);
        return 0;
    };
    calls.fd_read = (fd, iovs, count, read) => {
        if (waiting.length === 0) {
            const line = /\s$/.test(screen.split("\n").at(-1)) ? (typed.shift() ?? "") : "";
            screen += `${line}\n`;
            waiting = Buffer.from(`${line}\n`);
        }
        let total = 0;
        for (const piece of buffers(iovs, count)) {
            const taken = waiting.subarray(0, piece.length);
            piece.set(taken);
            waiting = waiting.subarray(taken.length);
            total += taken.length;
        }
        new DataView(memory.buffer).setUint32(read, total, true);
        return 0;
    };
    const instance = await WebAssembly.instantiate(module, imports);
    memory = instance.exports.memory;
    const status = wasi.start(instance);
    const lines = screen.replaceAll("\r", "").split("\n");
    assert.equal(lines.pop(), "", "the program wrote after its last line");
    return { lines, status };
}

// The program's numbers, read by the test's own patterns, for each answer field.
const NUMBER = "(-?[\\d.e+]+|-?nan|-?inf)";
const WHOLE = "(-?\\d+)";
const READ = {
    rechteck: [
        [new RegExp(`^Flaeche = ${NUMBER}, Umfang = ${NUMBER}$`), ["area", "perimeter"]],
        [new RegExp(`^und die Diagonale = ${NUMBER}$`), ["diagonal"]],
    ],
    teilung: [
        [
            new RegExp(`^${WHOLE} ist in ${WHOLE} ${WHOLE}-mal enthalten\\. .*: ${WHOLE}$`),
            ["divisor", "dividend", "quotient", "remainder"],
        ],
    ],
    wechsel: [
        [new RegExp(`^Die 1\\. Zahl lautet ${WHOLE}, .* ${WHOLE}$`), ["before1", "before2"]],
        [new RegExp(`^Die 1\\. Zahl lautet nun ${WHOLE}, .* ${WHOLE}$`), ["first", "second"]],
    ],
};

export function programNumbers(program, lines) {
    const numbers = {};
    for (const [pattern, names] of READ[program]) {
        const found = lines.map((line) => pattern.exec(line)).find(Boolean);
        assert.ok(found, `no ${names.join(", ")} in ${lines.join(" | ")}`);
        names.forEach((name, index) => {
            numbers[name] = found[index + 1];
        });
    }
    return numbers;
}

// The judging's result for a task as the page's reader gives it.
export const judged = (program, { before1, before2, first, second, ...numbers }) =>
    program === "wechsel" ? { before: [before1, before2], after: [first, second] } : numbers;

// A right answer: the program's number, with zeros to the decimals asked, a decimal comma.
function rightAnswer(number, decimals = 0) {
    const [whole, fraction = ""] = number.split(".");
    const digits = fraction.padEnd(decimals, "0");
    return digits ? `${whole},${digits}` : whole;
}

// The program run for the task shown (its exercise, entries, asks and decimals), from the site's
// file at origin: its console lines, its numbers and the right answers as a learner types them.
export async function programAnswers(origin, file, task) {
    const where = `${task.exercise} ${task.entries.join(" ")}`;
    const { lines, status } = await consoleRun(origin, file, task.entries);
    assert.equal(status, 0, `${where}: the program's status`);
    const numbers = programNumbers(task.exercise, lines);
    const right = Object.fromEntries(
        task.asks.map((ask) => [ask, rightAnswer(numbers[ask], task.decimals[ask])]),
    );
    return { lines, numbers, right };
}
