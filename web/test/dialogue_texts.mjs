// What the programs write, read from the one file the native tests read too, and the screen a
// console shows of it.
import { readFileSync } from "node:fs";

export const TEXTS = JSON.parse(
    readFileSync(new URL("../../tests/support/dialogue_texts.json", import.meta.url), "utf8"),
);
export const CLOSING = TEXTS.closing;

// A text of a program with its {names} filled from values, or from the program's own texts.
export function fill(program, text, values) {
    const own = TEXTS.programs[program];
    return text.replace(/\{(\w+)\}/g, (_, name) =>
        name in values ? String(values[name]) : fill(program, own[name], values),
    );
}

export const prompts = (program) => TEXTS.programs[program].prompts;

// What the program writes after its prompts: the result lines and the closing message.
export function results(program, values, lineEnd = TEXTS.lineEnd) {
    const lines = TEXTS.programs[program].results.map((line) => fill(program, line, values));
    return [...lines, CLOSING].map((line) => lineEnd + line).join("");
}

// Everything a run writes when each prompt is answered.
export const output = (program, values, lineEnd = TEXTS.lineEnd) =>
    prompts(program).join("") + results(program, values, lineEnd);

export function expandTabs(line) {
    let result = "";
    for (const character of line) {
        result += character === "\t" ? " ".repeat(8 - (result.length % 8)) : character;
    }
    return result;
}

// The console's lines after the pieces written and echoed, in order: tabs expanded, trailing
// blanks and empty last lines left out.
export function screenOf(...pieces) {
    const lines = pieces
        .join("")
        .replaceAll("\r\n", "\n")
        .split("\n")
        .map((line) => expandTabs(line).trimEnd());
    while (lines.length > 0 && lines.at(-1) === "") {
        lines.pop();
    }
    return lines;
}
