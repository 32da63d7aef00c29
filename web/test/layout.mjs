// The console at every width: tabs at their stops, a phone's keyboard and the console's buttons,
// each prompt on a line of its own words, nothing beyond the right edge, no word broken; at a
// projector the result and its picture in view together.
import assert from "node:assert/strict";
import { TEXTS, expandTabs, prompts, results } from "./dialogue_texts.mjs";
import {
    CLOSING,
    FINAL_END,
    INTERRUPTED,
    PHONE,
    RECHTECK,
    TEILUNG,
    WECHSEL,
    WECHSEL_CTRL_D,
    prompt,
} from "./fixtures.mjs";
import {
    focusedId,
    open,
    promptLines,
    screen,
    statusText,
    tapConsoleKey,
    type,
    typeByPhone,
    typeSteps,
    waitForEnd,
    waitForPicture,
    waitForScreenText,
} from "./page.mjs";

// Nothing of the page lies beyond the screen's right edge, and no word or number of the console is
// broken across two lines.
async function checkNarrowLayout(page) {
    const overflow = await page.evaluate(
        () => document.documentElement.scrollWidth - document.documentElement.clientWidth,
    );
    assert.equal(overflow, 0, "the page scrolls sideways");
    const broken = await page.evaluate(() => {
        const found = [];
        const walker = document.createTreeWalker(
            document.getElementById("console"),
            NodeFilter.SHOW_TEXT,
        );
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            for (const word of node.textContent.matchAll(/\S+/g)) {
                const range = document.createRange();
                range.setStart(node, word.index);
                range.setEnd(node, word.index + word[0].length);
                // WebKit adds an empty rectangle at the end of the line before a wrapped word.
                const rects = [...range.getClientRects()].filter((rect) => rect.width > 0);
                const tops = new Set(rects.map((rect) => Math.round(rect.top)));
                if (tops.size > 1) {
                    found.push(word[0]);
                }
            }
        }
        return found;
    });
    assert.deepEqual(broken, [], "words broken across lines");
}

async function checkPhone({ page, origin, screenshot }) {
    await page.setViewport(PHONE);
    for (const dialogue of [TEILUNG, RECHTECK, WECHSEL, WECHSEL_CTRL_D]) {
        await open(page, origin, dialogue.program);
        await typeSteps(page, dialogue, typeByPhone);
        await typeByPhone(page, ["x", "Enter"]);
        await waitForEnd(page);
        const expected = [...dialogue.screen];
        expected[expected.length - 1] += "x";
        assert.deepEqual(await screen(page), expected, dialogue.name);
    }
    await screenshot("phone");
    await open(page, origin, "rechteck");
    await typeByPhone(page, ["3", "Enter"]);
    await waitForScreenText(page, prompt("rechteck", 1));
    await tapConsoleKey(page, "#send-26");
    await waitForEnd(page);
    assert.deepEqual(await screen(page), FINAL_END.screen);
    await open(page, origin, "wechsel");
    await waitForScreenText(page, prompt("wechsel", 0));
    await typeByPhone(page, ["4", "Control+KeyC"]);
    await waitForEnd(page);
    assert.deepEqual(await screen(page), INTERRUPTED);
    assert.match(await statusText(page), /wurde abgebrochen/);
}

// A run of each program as a learner types it, with the values of its result.
const RUNS = [
    { program: "rechteck", entries: ["3", "4"], values: { area: 12, perimeter: 14, diagonal: 5 } },
    {
        program: "teilung",
        entries: ["17", "5"],
        values: { dividend: 17, divisor: 5, quotient: 3, remainder: 2 },
    },
    {
        program: "teilung",
        entries: ["100", "7"],
        values: { dividend: 100, divisor: 7, quotient: 14, remainder: 2 },
    },
    { program: "wechsel", entries: ["3", "8"], values: { first: 3, second: 8 } },
];
const WIDTHS = [320, 340, 360, 375, 390, 414, 480, 768, 1000, 1280];
// The columns the field takes at least, and a little more, since its width is in the font's "0".
const FIELD_ROOM = 14;

// The column at which the prompt's closing tabs end, from the column of its last word's end.
function tabStop(prompt, end) {
    let column = Math.round(end);
    for (const character of prompt.slice(prompt.trimEnd().length)) {
        column = character === "\t" ? column - (column % 8) + 8 : column + 1;
    }
    return column;
}

// A prompt's words stand on one line wherever they fit on one. What follows the prompt, the field
// or the entry echoed, stands at the prompt's tab stop, 8 columns after 8 columns, or on a later
// line; at the tab stop wherever the line has room for it there.
function checkPromptLine(line, where) {
    const words = line.prompt.trimEnd();
    if (words.length <= line.columns) {
        assert.equal(line.lines, 1, `${where}: the prompt's words broken: ${words}`);
    }
    const stop = tabStop(line.prompt, line.end);
    if (line.column !== null) {
        const column = line.column.toFixed(2);
        assert.ok(Math.abs(line.column - stop) < 0.3, `${where}: at column ${column}, not ${stop}`);
    }
    const room = line.entry ? line.entry.length : FIELD_ROOM;
    if (line.lines === 1 && expandTabs(line.prompt).length + room <= line.columns) {
        assert.notEqual(line.column, null, `${where}: not after "${words}", though it has room`);
    }
}

// At every width from 320 px, each prompt while it waits, with the field, and after its entry; at
// the end nothing beyond the right edge and no word broken.
async function checkEveryWidth({ page, origin, screenshot }) {
    for (const width of WIDTHS) {
        await page.setViewport({ width, height: 800 });
        for (const { program, entries } of RUNS) {
            const where = `${width} px, ${program} ${entries.join(" ")}`;
            await open(page, origin, program);
            for (const [index, entry] of entries.entries()) {
                await waitForScreenText(page, prompt(program, index));
                const [waiting] = (await promptLines(page, [prompts(program)[index]])).slice(-1);
                checkPromptLine(waiting, `${where}, prompt ${index + 1} waiting`);
                await type(page, [...entry, "Enter"]);
            }
            await waitForScreenText(page, CLOSING);
            const echoed = await promptLines(page, prompts(program));
            assert.equal(echoed.length, entries.length, `${where}: the lines of the entries`);
            for (const [index, line] of echoed.entries()) {
                checkPromptLine(line, `${where}, prompt ${index + 1} with its entry`);
            }
            await checkNarrowLayout(page);
        }
        if (width === 320 || width === 390) {
            await screenshot(`${width}px`);
        }
    }
}

// A projector's window, and the same at 200 % zoom.
const PROJECTOR = [
    { width: 1280, height: 720 },
    { width: 640, height: 360, deviceScaleFactor: 2 },
];

// The result's lines and the picture's box within the window, the picture beside the console
// where the window is wide.
async function checkInView(page, { program, values }, where) {
    const wanted = results(program, values)
        .split(TEXTS.lineEnd)
        .filter((line) => line && line !== CLOSING);
    const view = await page.evaluate((wanted) => {
        const box = (element) => {
            const { top, bottom, left, right } = element.getBoundingClientRect();
            return { top, bottom, left, right };
        };
        const lines = [...document.querySelectorAll("#transcript > div")];
        return {
            height: document.documentElement.clientHeight,
            width: document.documentElement.clientWidth,
            lines: wanted.map((text) => {
                const line = lines.find((each) => each.textContent === text);
                return line ? box(line) : { top: NaN, bottom: NaN };
            }),
            console: box(document.getElementById("console")),
            picture: box(document.getElementById("result-aid")),
        };
    }, wanted);
    const within = ({ top, bottom }) => top > -1 && bottom < view.height + 1;
    view.lines.forEach((line, index) =>
        assert.ok(within(line), `${where}: "${wanted[index]}" at ${line.top}–${line.bottom}`),
    );
    const { top, bottom, left } = view.picture;
    assert.ok(bottom > top && within(view.picture), `${where}: the picture at ${top}–${bottom}`);
    if (view.width >= 1200) {
        assert.ok(left >= view.console.right, `${where}: the picture not beside the console`);
    }
}

const nextFrames = (page) =>
    page.evaluate(
        () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
    );

// At a projector, at the closing pause and after the end (the focus on the restart button), the
// result and its picture in view together.
async function checkResultInView({ page, origin, screenshot }) {
    for (const viewport of PROJECTOR) {
        await page.setViewport(viewport);
        for (const run of RUNS) {
            const size = `${viewport.width} × ${viewport.height}`;
            const where = `${size}, ${run.program} ${run.entries.join(" ")}`;
            await open(page, origin, run.program);
            for (const [index, entry] of run.entries.entries()) {
                await waitForScreenText(page, prompt(run.program, index));
                await type(page, [...entry, "Enter"]);
            }
            await waitForScreenText(page, CLOSING);
            await waitForPicture(page);
            await nextFrames(page);
            await checkInView(page, run, `${where}, at the closing pause`);
            await type(page, ["Enter"]);
            await waitForEnd(page);
            await nextFrames(page);
            assert.equal(await focusedId(page), "restart", where);
            await checkInView(page, run, `${where}, after the end`);
            await screenshot(`${viewport.width}px-end-${run.program}-${run.entries[0]}`);
        }
    }
}

export const checks = [
    { name: "phone: text inserted, the console's buttons", run: checkPhone },
    { name: "every width: prompts whole, tab stops every 8 columns", run: checkEveryWidth },
    { name: "projector, 200 % zoom: the result and its picture in view", run: checkResultInView },
];
