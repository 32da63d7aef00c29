// The console's input field: what editing leaves in it is what the program reads, pasted lines,
// a long entry, the Tab key, a fresh field for each exercise and the drawn mark of code 26.
import assert from "node:assert/strict";
import {
    CLOSING,
    INTERRUPTED,
    PHONE,
    RECHTECK,
    TEILUNG,
    WECHSEL,
    WECHSEL_CTRL_D,
    prompt,
} from "./fixtures.mjs";
import {
    entryHint,
    fieldValue,
    focusedId,
    open,
    screen,
    statusText,
    type,
    waitForAids,
    waitForEnd,
    waitForScreenText,
} from "./page.mjs";
import { prompts, screenOf } from "./dialogue_texts.mjs";

// What the field shows after editing is what the program reads.
async function checkEditing({ page, origin }) {
    const edits = [
        ["select all", ["9", "9", "Control+KeyA", "3"]],
        ["Backspace", ["9", "9", "Backspace", "Backspace", "3"]],
        ["Ctrl-U", ["9", "9", "Control+KeyU", "3"]],
        ["arrow keys", ["9", "ArrowLeft", "3", "ArrowRight", "Backspace"]],
    ];
    for (const [name, keys] of edits) {
        await open(page, origin, "rechteck");
        await waitForScreenText(page, prompt("rechteck", 0));
        await type(page, keys);
        assert.equal(await fieldValue(page), "3", name);
        await type(page, ["Enter", "4", "Enter"]);
        await waitForScreenText(page, CLOSING);
        assert.ok((await screen(page)).includes(RECHTECK.screen[4]), name);
    }
}

// Pasted lines are read one by one, the text after the last line end stays in the field.
async function checkPaste({ page, origin }) {
    await open(page, origin, "rechteck");
    await waitForScreenText(page, prompt("rechteck", 0));
    // A paste event of its own: not every engine lets a script fill an event's clipboard.
    await page.evaluate(() => {
        const paste = new Event("paste", { cancelable: true, bubbles: true });
        const text = "3\r\n4\nx";
        Object.defineProperty(paste, "clipboardData", { value: { getData: () => text } });
        document.getElementById("line").dispatchEvent(paste);
    });
    await waitForScreenText(page, CLOSING);
    assert.equal(await fieldValue(page), "x");
    await type(page, ["Enter"]);
    await waitForEnd(page);
    // As at a console, the second line is echoed when it is pasted, before the program asks.
    assert.deepEqual(await screen(page), [
        RECHTECK.screen[0],
        "4",
        prompt("rechteck", 1),
        ...RECHTECK.screen.slice(3, -1),
        `${CLOSING}x`,
    ]);
}

// A line half typed for one exercise is no answer for the next: choosing another by its link
// or by the address starts it with an empty field.
async function checkFreshField({ page, origin }) {
    const ways = [
        ["the link", () => page.click('nav a[data-program="teilung"]')],
        ["the address", () => page.evaluate(() => (location.hash = "#teilung"))],
    ];
    for (const [way, choose] of ways) {
        await open(page, origin, "wechsel");
        await waitForScreenText(page, prompt("wechsel", 0));
        await type(page, ["1", "2"]);
        await choose();
        await waitForScreenText(page, prompt("teilung", 0));
        assert.equal(await fieldValue(page), "", way);
        await type(page, ["1", "7", "Enter", "5", "Enter"]);
        await waitForScreenText(page, CLOSING);
        assert.ok((await screen(page)).includes(TEILUNG.screen[3]), way);
    }
}

// The field's mark for code 26 is drawn, not as the empty box of a character no font has (as
// Chromium and WebKit show it: the same as an unassigned character), nor as the machine's fonts
// alone draw it (Firefox's box with the character's code in it): the page brings its glyph.
async function checkCode26Mark({ page, origin }) {
    await open(page, origin, "rechteck");
    await waitForScreenText(page, prompt("rechteck", 0));
    await type(page, ["Control+KeyZ"]);
    const drawings = await page.evaluate(async () => {
        const field = document.getElementById("line");
        const { font } = getComputedStyle(field);
        await document.fonts.load(font, field.value);
        const canvas = document.createElement("canvas");
        canvas.width = 64;
        canvas.height = 64;
        const context = canvas.getContext("2d", { willReadFrequently: true });
        const draw = (text, withFont) => {
            context.font = withFont;
            context.clearRect(0, 0, 64, 64);
            context.fillText(text, 8, 40);
            return [...context.getImageData(0, 0, 64, 64).data].join(",");
        };
        const machineFonts = font.replace(/"Code 26 mark",\s*/, "");
        return {
            mark: draw(field.value, font),
            unassigned: draw("\u0378", font),
            nothing: draw("", font),
            byMachineFonts: draw(field.value, machineFonts),
        };
    });
    assert.notEqual(drawings.mark, drawings.unassigned, "the mark is drawn as a missing character");
    assert.notEqual(drawings.mark, drawings.nothing, "the mark is not drawn");
    assert.notEqual(drawings.mark, drawings.byMachineFonts, "the page's glyph is not used");
}

// The field takes the rest of the line, or the next line when little is left, at any width; forty
// digits typed into it are all in sight.
async function checkLongEntry({ page, origin }) {
    const digits = [..."1234567890".repeat(4)];
    for (const width of [1000, 700, 390]) {
        await page.setViewport({ ...PHONE, width });
        await open(page, origin, "teilung");
        await waitForScreenText(page, prompt("teilung", 0));
        const measure = () =>
            page.evaluate(() => {
                const field = document.getElementById("line");
                const line = document.getElementById("current-line").getBoundingClientRect();
                const box = field.getBoundingClientRect();
                return {
                    rightGap: Math.abs(Math.round(line.right - box.right)),
                    hidden: field.scrollWidth - field.clientWidth,
                };
            });
        assert.equal((await measure()).rightGap, 0, `${width} px: the field ends before the line`);
        await type(page, digits);
        const typed = await measure();
        assert.equal(typed.rightGap, 0, `${width} px, 40 digits: the field ends before the line`);
        assert.ok(typed.hidden <= 1, `${width} px: ${typed.hidden} px of 40 digits out of sight`);
    }
}

const TAB_HINT = "Tab steht jetzt in der Zeile. Esc und dann Tab verlässt das Feld.";

// A tab typed between two numbers separates them, as at a console, and the focus stays; the hint
// beside the field names the way out while a tab is in the line, with the console keys' help
// closed, and so does the help, Escape then Tab, which leads on past the pictures' switch to the
// disclosure of the console keys and, once it is open, to every console key.
async function checkTabKey({ page, origin }) {
    await open(page, origin, "wechsel");
    await waitForScreenText(page, prompt("wechsel", 0));
    await waitForAids(page);
    await type(page, ["1", "7", "Tab"]);
    assert.deepEqual(await entryHint(page), { lines: [TAB_HINT], beside: true });
    assert.equal(await page.$eval(".console-keys", (keys) => keys.open), false);
    await type(page, ["Control+KeyU"]);
    assert.deepEqual((await entryHint(page)).lines, [], "the hint after Ctrl-U");
    await type(page, ["1", "7", "Tab", "5", "Enter"]);
    await waitForScreenText(page, CLOSING);
    assert.ok(!(await entryHint(page)).lines.includes(TAB_HINT), "the hint after the line");
    assert.equal(await focusedId(page), "line");
    const lines = await screen(page);
    assert.equal(lines[0], screenOf(prompts("wechsel")[0], "17\t5")[0]);
    assert.ok(lines.includes(WECHSEL.screen[2]), lines.join("\n"));
    const help = await page.$eval("#key-help", (element) => element.textContent);
    assert.match(help.replace(/\s+/g, " "), /Tab setzt .* Esc und dann Tab/);
    await type(page, ["Escape", "Tab"]);
    const reached = [await focusedId(page)];
    await type(page, ["Tab"]);
    reached.push(await focusedId(page));
    await type(page, ["Enter"]);
    for (let button = 0; button < 4; button++) {
        await type(page, ["Tab"]);
        reached.push(await focusedId(page));
    }
    assert.deepEqual(reached, [
        "show-pictures",
        "console-keys-toggle",
        "send-line",
        "end-input",
        "send-26",
        "interrupt",
    ]);
}

// With Caps Lock on, a control key comes as a capital letter with Ctrl and without Shift: each
// console command acts as with a small one.
async function checkCapsLock({ page, origin }) {
    const press = (letter) =>
        page.$eval(
            "#line",
            (field, key) =>
                field.dispatchEvent(
                    new KeyboardEvent("keydown", {
                        key,
                        code: `Key${key}`,
                        ctrlKey: true,
                        bubbles: true,
                        cancelable: true,
                    }),
                ),
            letter,
        );
    // Each letter: what is typed before it, and what the command does.
    const commands = {
        D: {
            typed: [],
            acted: async () => {
                await waitForScreenText(page, CLOSING);
                assert.deepEqual(await screen(page), WECHSEL_CTRL_D.screen);
            },
        },
        C: {
            typed: ["4"],
            acted: async () => {
                await waitForEnd(page);
                assert.deepEqual(await screen(page), INTERRUPTED);
                assert.match(await statusText(page), /abgebrochen/);
            },
        },
        Z: { typed: ["4"], acted: async () => assert.equal(await fieldValue(page), "4\u241a") },
        U: { typed: ["4"], acted: async () => assert.equal(await fieldValue(page), "") },
    };
    for (const [letter, { typed, acted }] of Object.entries(commands)) {
        await open(page, origin, "wechsel");
        await waitForScreenText(page, prompt("wechsel", 0));
        await type(page, typed);
        await press(letter);
        await acted();
    }
}

export const checks = [
    { name: "Ctrl keys with Caps Lock", run: checkCapsLock },
    { name: "a new start empties the field", run: checkFreshField },
    { name: "the mark for code 26 is drawn", run: checkCode26Mark },
    { name: "what the field shows after editing is read", run: checkEditing },
    { name: "a long entry stays readable", run: checkLongEntry },
    { name: "Tab in the line is white space, Escape then Tab leaves", run: checkTabKey },
    { name: "pasted lines", run: checkPaste },
];
