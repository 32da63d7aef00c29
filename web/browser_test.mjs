#!/usr/bin/env node
// The page in a real browser, one of three engines: Debian's Chromium, headless; Firefox ESR,
// headless, through WebDriver BiDi; WebKitGTK's MiniBrowser through WebKitWebDriver (run it under
// xvfb-run). The site is served as its README asks (compressed files, cache headers). Dialogues
// are typed into the console with a keyboard and, at a phone's size, through the path phone
// keyboards use; the transcript is compared with what the programs write and the lines typed.
// Checks the closing pause, type-ahead, the console keys and buttons, narrow screens, the page
// offline and on a network that keeps silent, the manifest and its icons, the service worker,
// and runs axe-core. In Chromium it also prints the time to the first prompt (also on a slow
// phone network, the median of 5) and the bytes a first visit transfers, also into
// page_figures.txt; screenshots are left in the output directory.
// Usage: node web/browser_test.mjs chromium|firefox|webkit SITE_DIRECTORY OUTPUT_DIRECTORY
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { argv, exit } from "node:process";
import puppeteer from "puppeteer-core";
import { CHROMIUM, CHROMIUM_ARGS } from "./chromium.mjs";
import { checkForeignScript } from "./foreign_script_check.mjs";
import { AXE_PATH, startServer } from "./site_server.mjs";
import { startWebKit } from "./webdriver_page.mjs";

const [engineName, siteDirectory, outputDirectory] = argv.slice(2);
const WAIT_MS = 15000;
// The service worker waits 3 s for a silent network; the stored page must come well before this.
const SILENCE_WAIT_MS = 8000;
// How long the closing pause must keep waiting when no Enter comes.
const PAUSE_HOLD_MS = 600;
const CLOSING = "Um weiterzumachen, press any key...";
// A phone on a slow network: the round trip and bandwidths of Lighthouse's mobile throttling,
// and its CPU slowed four times.
const SLOW_NETWORK = {
    offline: false,
    latency: 562.5,
    downloadThroughput: (1474.56 * 1024) / 8,
    uploadThroughput: (675 * 1024) / 8,
};
const SLOW_CPU = 4;
const SLOW_RUNS = 5;
const PHONE = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// A line of the screen with an entry typed at the column the prompt's tabs lead to.
const at = (text, column, entry) => text.padEnd(column) + entry;

// Each dialogue: the keys typed, one step per prompt or pause, and the screen at the end, tabs
// expanded to stops every 8 columns. A step's keys are typed once the screen shows its text.
export const DIALOGUES = [
    {
        name: "teilung-backspace",
        program: "teilung",
        steps: [
            { after: "Zahl:", keys: ["1", "7", "8", "Backspace", "Enter"] },
            { after: "weiteren natuerlichen Zahl:", keys: ["5", "Enter"] },
        ],
        screen: [
            at("Eingabe einer natuerlichen Zahl:", 48, "17"),
            at("Eingabe einer weiteren natuerlichen Zahl:", 48, "5"),
            "",
            "5 ist in 17 3-mal enthalten. Der Rest der Division betraegt: 2",
            "",
            CLOSING,
        ],
    },
    {
        name: "rechteck",
        program: "rechteck",
        steps: [
            { after: "Laenge des Rechtecks:", keys: ["3", "Enter"] },
            { after: "Breite des Rechtecks:", keys: ["4", "Enter"] },
        ],
        screen: [
            at("Eingabe der Laenge des Rechtecks:", 40, "3"),
            at("Eingabe der Breite des Rechtecks:", 40, "4"),
            "",
            "",
            "Flaeche = 12, Umfang = 14",
            "und die Diagonale = 5",
            CLOSING,
        ],
    },
    {
        // Both numbers on the first line: the second prompt is answered without a wait.
        name: "wechsel-one-line",
        program: "wechsel",
        steps: [{ after: "1. Zahl:", keys: ["1", "7", " ", "5", "Enter"] }],
        screen: [
            at("Eingabe der 1. Zahl:", 24, "17 5"),
            "Eingabe der 2. Zahl:",
            "Die 1. Zahl lautet 17, die zweite Zahl lautet 5",
            "",
            "Die 1. Zahl lautet nun 5, die zweite Zahl lautet 17",
            "",
            CLOSING,
        ],
    },
    {
        // Ctrl-D on an empty line ends the input for that read: the number reads stop, and the
        // pause asks the console again and waits for a line.
        name: "wechsel-ctrl-d",
        program: "wechsel",
        steps: [{ after: "1. Zahl:", keys: ["Control+KeyD"] }],
        screen: [
            "Eingabe der 1. Zahl:    Eingabe der 2. Zahl:",
            "Die 1. Zahl lautet 0, die zweite Zahl lautet 0",
            "",
            "Die 1. Zahl lautet nun 0, die zweite Zahl lautet 0",
            "",
            CLOSING,
        ],
    },
];
const [TEILUNG, RECHTECK, WECHSEL, WECHSEL_CTRL_D] = DIALOGUES;

// Ctrl-Z then Enter ends the input for good: the program runs to its end without waiting.
const FINAL_END = {
    program: "rechteck",
    steps: [
        { after: "Laenge des Rechtecks:", keys: ["3", "Enter"] },
        { after: "Breite des Rechtecks:", keys: ["Control+KeyZ", "Enter"] },
    ],
    screen: [
        at("Eingabe der Laenge des Rechtecks:", 40, "3"),
        at("Eingabe der Breite des Rechtecks:", 40, "^Z"),
        "",
        "",
        "Flaeche = 0, Umfang = 6",
        "und die Diagonale = 3",
        CLOSING,
    ],
};

function expandTabs(line) {
    let result = "";
    for (const character of line) {
        result += character === "\t" ? " ".repeat(8 - (result.length % 8)) : character;
    }
    return result;
}

// The console's lines as they stand: the transcript, then the open line with the field's text;
// tabs expanded, trailing blanks and empty last lines left out.
async function screen(page) {
    const lines = await page.evaluate(() => [
        ...[...document.querySelectorAll("#transcript > div")].map((line) => line.textContent),
        document.getElementById("prompt").textContent + document.getElementById("line").value,
    ]);
    const shown = lines.map((line) => expandTabs(line).trimEnd());
    while (shown.length > 0 && shown.at(-1) === "") {
        shown.pop();
    }
    return shown;
}

async function waitForScreenText(page, text) {
    await page.waitForFunction(
        (wanted) => document.getElementById("console").textContent.includes(wanted),
        { timeout: WAIT_MS, polling: "mutation" },
        text,
    );
}

async function type(page, keys) {
    for (const key of keys) {
        const [modifier, name] = key.includes("+") ? key.split("+") : [null, key];
        if (modifier) {
            await page.keyboard.down(modifier);
        }
        await page.keyboard.press(name);
        if (modifier) {
            await page.keyboard.up(modifier);
        }
    }
}

const statusText = (page) => page.$eval("#status", (element) => element.textContent);
const restartShown = (page) => page.$eval("#restart", (element) => !element.hidden);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitForEnd(page) {
    await page.waitForFunction(() => !document.getElementById("restart").hidden, {
        timeout: WAIT_MS,
    });
}

async function open(page, origin, program) {
    await page.goto("about:blank");
    await page.goto(`${origin}/#${program}`);
}

// Types the dialogue's steps into a page that runs its program.
async function typeSteps(page, dialogue, typeKeys = type) {
    for (const step of dialogue.steps) {
        await waitForScreenText(page, step.after);
        await typeKeys(page, step.keys);
    }
    await waitForScreenText(page, CLOSING);
}

// The closing pause keeps waiting through time and keys without Enter; Enter ends it, and an
// Enter more leaves the result where it is.
async function checkPause(page, dialogue) {
    await sleep(PAUSE_HOLD_MS);
    await type(page, ["x"]);
    await sleep(PAUSE_HOLD_MS);
    assert.equal(await restartShown(page), false, "the pause ended without Enter");
    assert.match(await statusText(page), /läuft/);
    await type(page, ["Enter"]);
    await waitForEnd(page);
    assert.match(await statusText(page), /ist beendet\.$/);
    const expected = [...dialogue.screen];
    expected[expected.length - 1] += "x";
    assert.deepEqual(await screen(page), expected);
    await type(page, ["Enter", "Enter"]);
    await sleep(PAUSE_HOLD_MS);
    assert.deepEqual(await screen(page), expected, "an Enter after the end changed the screen");
    assert.match(await statusText(page), /ist beendet\.$/);
}

// The column at which the field stands, from the console's left edge, in characters.
const fieldColumn = (page) =>
    page.evaluate(() => {
        const probe = document.createElement("span");
        probe.textContent = "0".repeat(10);
        document.getElementById("prompt").after(probe);
        const width = probe.getBoundingClientRect().width / 10;
        probe.remove();
        const left = document.getElementById("transcript").getBoundingClientRect().left;
        const fieldLeft = document.getElementById("line").getBoundingClientRect().left;
        return Math.round((fieldLeft - left) / width);
    });

export async function checkDialogue(page, origin, dialogue) {
    await open(page, origin, dialogue.program);
    await typeSteps(page, dialogue);
    await checkPause(page, dialogue);
}

// The transcript keeps the tabs the programs write, and they stop every 8 columns on the screen.
async function checkTabs(page, origin) {
    await open(page, origin, "teilung");
    await waitForScreenText(page, "Zahl:");
    const prompt = await page.$eval("#prompt", (element) => element.textContent);
    assert.equal(prompt, "Eingabe einer natuerlichen Zahl:\t\t");
    assert.equal(await fieldColumn(page), 48);
}

// Restart runs the program afresh on a cleared console.
async function checkRestart(page, origin) {
    await checkDialogue(page, origin, RECHTECK);
    await page.click("#restart");
    await waitForScreenText(page, "Laenge des Rechtecks:");
    assert.equal(await restartShown(page), false);
    assert.equal((await screen(page)).length, 1, "the console was not cleared for the new run");
    assert.equal(await page.evaluate(() => document.activeElement.id), "line");
}

async function checkFinalEnd(page, origin) {
    await open(page, origin, FINAL_END.program);
    await typeSteps(page, FINAL_END);
    await waitForEnd(page);
    assert.deepEqual(await screen(page), FINAL_END.screen);
}

// What the field shows after editing is what the program reads.
async function checkEditing(page, origin) {
    const edits = [
        ["select all", ["9", "9", "Control+KeyA", "3"]],
        ["Backspace", ["9", "9", "Backspace", "Backspace", "3"]],
        ["Ctrl-U", ["9", "9", "Control+KeyU", "3"]],
        ["arrow keys", ["9", "ArrowLeft", "3", "ArrowRight", "Backspace"]],
    ];
    for (const [name, keys] of edits) {
        await open(page, origin, "rechteck");
        await waitForScreenText(page, "Laenge des Rechtecks:");
        await type(page, keys);
        assert.equal(await page.$eval("#line", (field) => field.value), "3", name);
        await type(page, ["Enter", "4", "Enter"]);
        await waitForScreenText(page, CLOSING);
        assert.ok((await screen(page)).includes("Flaeche = 12, Umfang = 14"), name);
    }
}

// Pasted lines are read one by one, the text after the last line end stays in the field.
async function checkPaste(page, origin) {
    await open(page, origin, "rechteck");
    await waitForScreenText(page, "Laenge des Rechtecks:");
    // A paste event of its own: not every engine lets a script fill an event's clipboard.
    await page.evaluate(() => {
        const paste = new Event("paste", { cancelable: true, bubbles: true });
        const text = "3\r\n4\nx";
        Object.defineProperty(paste, "clipboardData", { value: { getData: () => text } });
        document.getElementById("line").dispatchEvent(paste);
    });
    await waitForScreenText(page, CLOSING);
    assert.equal(await page.$eval("#line", (field) => field.value), "x");
    await type(page, ["Enter"]);
    await waitForEnd(page);
    // As at a console, the second line is echoed when it is pasted, before the program asks.
    assert.deepEqual(await screen(page), [
        RECHTECK.screen[0],
        "4",
        "Eingabe der Breite des Rechtecks:",
        ...RECHTECK.screen.slice(3, -1),
        `${CLOSING}x`,
    ]);
}

// The contrast of the focus outline around the focused element (or the console that holds it)
// with the page's background, as WCAG reckons it.
async function outlineContrast(page) {
    const [outline, background] = await page.evaluate(() => {
        const focused = document.activeElement.closest("#console") ?? document.activeElement;
        return [
            getComputedStyle(focused).outlineColor,
            getComputedStyle(document.body).backgroundColor,
        ];
    });
    const luminance = (color) => {
        const channels = color.match(/\d+/g).slice(0, 3).map((value) => {
            const c = value / 255;
            return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * channels[0] + 0.7152 * channels[1] + 0.0722 * channels[2];
    };
    const [darker, lighter] = [luminance(outline), luminance(background)].sort((a, b) => a - b);
    return (lighter + 0.05) / (darker + 0.05);
}

// By keyboard alone: the field holds the focus when a program starts and is named by the prompt it
// answers and described by the key help; Shift-Tab leads out of it to the choice of exercises,
// and Enter there starts another.
async function checkKeyboard(page, origin) {
    await open(page, origin, "rechteck");
    await waitForScreenText(page, "Laenge des Rechtecks:");
    const field = await page.evaluate(() => ({
        id: document.activeElement.id,
        label: document.activeElement.getAttribute("aria-label"),
        help: document.getElementById(document.activeElement.getAttribute("aria-describedby"))
            ?.textContent,
    }));
    assert.equal(field.id, "line");
    assert.equal(field.label, "Eingabe der Laenge des Rechtecks:");
    assert.match(field.help ?? "", /Strg\+D beendet die Eingabe/);
    assert.ok((await outlineContrast(page)) >= 3, "the console's focus outline");
    await type(page, ["Shift+Tab"]);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.program), "wechsel");
    assert.ok((await outlineContrast(page)) >= 3, "a link's focus outline");
    await type(page, ["Enter"]);
    await waitForScreenText(page, "1. Zahl:");
    assert.equal(await page.evaluate(() => document.activeElement.id), "line");
    await type(page, ["3", "Enter", "8", "Enter"]);
    await waitForScreenText(page, "lautet nun 8");
}

// The transcript is a polite log of whole lines, the end is announced once by the status.
async function checkAnnouncements(page, origin) {
    await open(page, origin, "wechsel");
    await waitForScreenText(page, "1. Zahl:");
    const log = await page.$eval("#transcript", (element) => ({
        role: element.getAttribute("role"),
        live: element.getAttribute("aria-live"),
    }));
    assert.equal(log.role, "log");
    assert.notEqual(log.live, "assertive");
    await page.evaluate(() => {
        window.heard = [];
        new MutationObserver((records) => {
            for (const record of records) {
                for (const node of record.addedNodes) {
                    window.heard.push(node.textContent);
                }
            }
        }).observe(document.getElementById("transcript"), { childList: true });
        window.statusChanges = 0;
        new MutationObserver(() => window.statusChanges++).observe(
            document.getElementById("status"),
            { childList: true, characterData: true, subtree: true },
        );
    });
    await type(page, ["1", "7", " ", "5", "Enter"]);
    await waitForScreenText(page, CLOSING);
    await type(page, ["Enter"]);
    await waitForEnd(page);
    await sleep(PAUSE_HOLD_MS);
    const heard = await page.evaluate(() => window.heard);
    assert.deepEqual(
        heard.map((line) => expandTabs(line).trimEnd()),
        [...WECHSEL.screen.slice(0, -1), CLOSING],
    );
    assert.equal(await page.evaluate(() => window.statusChanges), 1);
}

// Ctrl-C stops a program that waits for input, as a console's interrupt does.
async function checkInterrupt(page, origin) {
    await open(page, origin, "wechsel");
    await waitForScreenText(page, "1. Zahl:");
    await type(page, ["4", "Control+KeyC"]);
    await waitForEnd(page);
    assert.deepEqual(await screen(page), [at("Eingabe der 1. Zahl:", 24, "4^C")]);
    assert.match(await statusText(page), /beendet \(Status 130\)/);
}

// A line half typed for one exercise is no answer for the next: choosing another by its link
// or by the address starts it with an empty field.
async function checkFreshField(page, origin) {
    const ways = [
        ["the link", () => page.click('nav a[data-program="teilung"]')],
        ["the address", () => page.evaluate(() => (location.hash = "#teilung"))],
    ];
    for (const [way, choose] of ways) {
        await open(page, origin, "wechsel");
        await waitForScreenText(page, "1. Zahl:");
        await type(page, ["1", "2"]);
        await choose();
        await waitForScreenText(page, "natuerlichen Zahl:");
        assert.equal(await page.$eval("#line", (field) => field.value), "", way);
        await type(page, ["1", "7", "Enter", "5", "Enter"]);
        await waitForScreenText(page, CLOSING);
        assert.ok((await screen(page)).includes(TEILUNG.screen[3]), way);
    }
}

// The field's mark for code 26 is drawn, not as the empty box of a character no font has (as
// Chromium and WebKit show it: the same as an unassigned character), nor as the machine's fonts
// alone draw it (Firefox's box with the character's code in it): the page brings its glyph.
async function checkCode26Mark(page, origin) {
    await open(page, origin, "rechteck");
    await waitForScreenText(page, "Laenge des Rechtecks:");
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
async function checkLongEntry(page, origin) {
    const digits = [..."1234567890".repeat(4)];
    for (const width of [1000, 700, 390]) {
        await page.setViewport({ ...PHONE, width });
        await open(page, origin, "teilung");
        await waitForScreenText(page, "natuerlichen Zahl:");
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

// A tab typed between two numbers separates them, as at a console, and the focus stays; the help
// names the way out, Escape then Tab, which leads on to every console key.
async function checkTabKey(page, origin) {
    await open(page, origin, "wechsel");
    await waitForScreenText(page, "1. Zahl:");
    await type(page, ["1", "7", "Tab", "5", "Enter"]);
    await waitForScreenText(page, CLOSING);
    assert.equal(await page.evaluate(() => document.activeElement.id), "line");
    const lines = await screen(page);
    assert.equal(lines[0], at("Eingabe der 1. Zahl:", 24, "17      5"));
    assert.ok(lines.includes(WECHSEL.screen[2]), lines.join("\n"));
    const help = await page.$eval("#key-help", (element) => element.textContent);
    assert.match(help.replace(/\s+/g, " "), /Tab setzt .* Esc und dann Tab/);
    await type(page, ["Escape", "Tab"]);
    const reached = [await page.evaluate(() => document.activeElement.id)];
    for (let button = 1; button < 4; button++) {
        await type(page, ["Tab"]);
        reached.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(reached, ["send-line", "end-input", "send-26", "interrupt"]);
}

// Each prompt's words on one line at a phone's 390 px, the field after it or below.
async function checkPromptsWhole(page, origin) {
    await page.setViewport({ ...PHONE, width: 390 });
    const promptLines = () =>
        page.evaluate(() => {
            const text = document.getElementById("prompt").firstChild;
            const range = document.createRange();
            range.setStart(text, 0);
            range.setEnd(text, text.textContent.trimEnd().length);
            return new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size;
        });
    for (const dialogue of [TEILUNG, RECHTECK, WECHSEL]) {
        await open(page, origin, dialogue.program);
        for (const step of dialogue.steps) {
            await waitForScreenText(page, step.after);
            assert.equal(await promptLines(), 1, `${dialogue.name}: ${step.after}`);
            await type(page, step.keys);
        }
        await waitForScreenText(page, CLOSING);
        await checkNarrowLayout(page);
    }
    await open(page, origin, "teilung");
    await waitForScreenText(page, "Zahl:");
    await screenshot(page, "390px");
}

// The site's server, started once for the checks.
let site;

// Holds the download of a program at the server while run() goes on, then lets it through.
async function withProgramHeld(program, run) {
    const held = site.hold(new RegExp(`^/programs/${program}\\.[0-9a-f]+\\.wasm$`));
    try {
        await run(async () => {
            assert.ok(held.seen(), "the program's download was not seen");
            held.release();
        });
    } finally {
        held.release();
    }
}

// Another exercise chosen while the first one's program is still loading starts at once, and
// the first one, loaded later, writes nothing into it.
async function checkChoiceWhileLoading(page, origin) {
    await page.goto("about:blank");
    await withProgramHeld("rechteck", async (release) => {
        await page.goto(`${origin}/#rechteck`);
        await page.waitForFunction(() => document.getElementById("status").textContent !== "");
        await page.evaluate(() => {
            location.hash = "#wechsel";
        });
        await waitForScreenText(page, "1. Zahl:");
        await release();
        await type(page, ["3", "Enter", "8", "Enter"]);
        await waitForScreenText(page, CLOSING);
        assert.deepEqual((await screen(page)).slice(0, 2), [
            at("Eingabe der 1. Zahl:", 24, "3"),
            at("Eingabe der 2. Zahl:", 24, "8"),
        ]);
    });
}

// Lines typed while the program still loads reach it in order once it runs.
async function checkTypeAhead(page, origin) {
    await page.goto("about:blank");
    await withProgramHeld("rechteck", async (release) => {
        await page.goto(`${origin}/#rechteck`);
        await page.waitForFunction(() => document.getElementById("status").textContent !== "");
        await type(page, ["3", "Enter", "4", "Enter"]);
        await release();
        await waitForScreenText(page, CLOSING);
        const lines = await screen(page);
        assert.deepEqual(lines.slice(0, 2), ["3", "4"], "the typed lines are not echoed first");
        assert.ok(lines.includes("Flaeche = 12, Umfang = 14"), lines.join("\n"));
    });
}

// The path of a phone's keyboard: the field is tapped, text is inserted without key events, and
// the console's buttons are tapped for Enter and the control keys.
async function tap(page, selector) {
    await (await page.$(selector)).tap();
}

const BUTTONS = {
    Enter: "#send-line",
    "Control+KeyD": "#end-input",
    "Control+KeyC": "#interrupt",
};

async function typeByPhone(page, keys) {
    await tap(page, "#line");
    for (const key of keys) {
        if (key === "Backspace") {
            await page.evaluate(() => {
                const field = document.getElementById("line");
                field.value = field.value.slice(0, -1);
            });
        } else if (BUTTONS[key]) {
            await tap(page, BUTTONS[key]);
        } else {
            await page.keyboard.sendCharacter(key);
        }
    }
}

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

async function checkPhone(page, origin) {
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
    await screenshot(page, "phone");
    await open(page, origin, "rechteck");
    await typeByPhone(page, ["3", "Enter"]);
    await waitForScreenText(page, "Breite des Rechtecks:");
    await tap(page, "#send-26");
    await waitForEnd(page);
    assert.deepEqual(await screen(page), FINAL_END.screen);
    await open(page, origin, "wechsel");
    await waitForScreenText(page, "1. Zahl:");
    await typeByPhone(page, ["4", "Control+KeyC"]);
    await waitForEnd(page);
    assert.match(await statusText(page), /Status 130/);
}

async function checkNarrowest(page, origin) {
    await page.setViewport({ ...PHONE, width: 320 });
    for (const dialogue of [TEILUNG, RECHTECK, WECHSEL]) {
        await open(page, origin, dialogue.program);
        await typeSteps(page, dialogue, typeByPhone);
        await checkNarrowLayout(page);
    }
    await screenshot(page, "320px");
}

// axe-core finds nothing at the first prompt, at the closing pause and after the end of each
// program, on a desktop's and a phone's width.
async function checkAxe(page, origin) {
    const violations = [];
    const audit = async (where) => {
        await page.addScriptTag({ url: `${origin}${AXE_PATH}` });
        const found = await page.evaluate(async () => (await window.axe.run(document)).violations);
        for (const violation of found) {
            const targets = violation.nodes.map((node) => node.target.join(" ")).join(", ");
            violations.push(`${where}: ${violation.id} (${targets})`);
        }
    };
    for (const width of [1280, 360]) {
        await page.setViewport(width === 360 ? PHONE : { width, height: 800 });
        for (const dialogue of [RECHTECK, TEILUNG, WECHSEL]) {
            const where = `${dialogue.program} at ${width} px`;
            await open(page, origin, dialogue.program);
            await waitForScreenText(page, dialogue.steps[0].after);
            await audit(`${where}, first prompt`);
            await typeSteps(page, dialogue);
            await audit(`${where}, closing pause`);
            await type(page, ["Enter"]);
            await waitForEnd(page);
            await audit(`${where}, after the end`);
        }
    }
    assert.deepEqual(violations, []);
    return "no violations in 18 audits";
}

// After one visit the service worker controls the page and the caches of older versions are
// gone; the manifest names PNG icons of the sizes it gives, and the page an icon for a home screen.
// In Chromium the manifest is also valid and the page installable as the browser sees it.
async function visitAndCheckManifest(page, server, engine) {
    // A cache an older version of the site left behind.
    await page.goto(`${server.origin}/service_worker.js`);
    await page.evaluate(() => caches.open("rechenuebungen-0000000000000000"));
    await page.goto(`${server.origin}/#rechteck`);
    await waitForScreenText(page, "Laenge des Rechtecks:");
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {
        timeout: WAIT_MS,
    });
    const cacheNames = await page.evaluate(() => caches.keys());
    assert.equal(cacheNames.length, 1, cacheNames.join(", "));
    assert.notEqual(cacheNames[0], "rechenuebungen-0000000000000000");
    const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        return (await fetch(link.href)).json();
    });
    assert.equal(manifest.name, "Rechenübungen");
    assert.ok(manifest.short_name && manifest.start_url && manifest.display === "standalone");
    const icons = manifest.icons.filter((icon) => icon.type === "image/png");
    const touchIcon = await page.evaluate(
        () => document.querySelector('link[rel="apple-touch-icon"]')?.getAttribute("href"),
    );
    assert.ok(touchIcon, "no apple-touch-icon");
    for (const icon of [...icons, { src: touchIcon, sizes: "180x180", type: "image/png" }]) {
        assert.equal(await imageSize(page, icon.src, icon.type), icon.sizes, icon.src);
    }
    const purposes = icons.map((icon) => `${icon.sizes} ${icon.purpose}`).sort();
    assert.deepEqual(purposes, ["192x192 any", "512x512 any", "512x512 maskable"]);
    if (engine.cdp) {
        const client = await page.createCDPSession();
        const { errors } = await client.send("Page.getAppManifest");
        assert.deepEqual(errors, []);
        const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
        assert.deepEqual(installabilityErrors, []);
    }
}

// An image's width x height as the browser decodes it, after a check of its type.
const imageSize = (page, src, type) =>
    page.evaluate(
        async (address, wanted) => {
            const answer = await fetch(address);
            if (!answer.ok || answer.headers.get("content-type") !== wanted) {
                return `${answer.status} ${answer.headers.get("content-type")}`;
            }
            const image = await createImageBitmap(await answer.blob());
            return `${image.width}x${image.height}`;
        },
        src,
        type,
    );

// With the server gone, a reload shows the page and all three exercises run.
export async function checkOffline(page, server, engine) {
    await visitAndCheckManifest(page, server, engine);
    await server.stop();
    await page.reload();
    for (const dialogue of [RECHTECK, TEILUNG, WECHSEL]) {
        await page.evaluate((program) => {
            location.hash = `#${program}`;
        }, dialogue.program);
        await typeSteps(page, dialogue);
        await type(page, ["Enter"]);
        await waitForEnd(page);
        assert.deepEqual(await screen(page), dialogue.screen, `${dialogue.program} offline`);
    }
}

// A network that connects and says nothing: the stored page comes after a few seconds, not after
// the browser has given up. Once the server answers again, a new version of the page is taken.
async function checkSilentNetwork(page, server) {
    await page.goto(`${server.origin}/#rechteck`);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {
        timeout: WAIT_MS,
    });
    await waitForScreenText(page, "Laenge des Rechtecks:");
    const silence = server.hold(/./);
    const start = Date.now();
    await page.reload();
    await waitForScreenText(page, "Laenge des Rechtecks:");
    const waited = Date.now() - start;
    assert.ok(waited < SILENCE_WAIT_MS, `the page came after ${waited} ms`);
    silence.release();
    server.setPageNote("new version");
    await page.reload();
    await waitForScreenText(page, "Laenge des Rechtecks:");
    const note = await page.evaluate(
        () => document.querySelector('meta[name="site-note"]')?.content ?? null,
    );
    assert.equal(note, "new version");
    return `the stored page after ${waited} ms of silence`;
}

// The checks on a server of their own, which they stop.
const withOwnServer = (run) => async (page, _origin, engine) => {
    const server = await startServer(siteDirectory);
    try {
        return await run(page, server, engine);
    } finally {
        await server.stop();
    }
};

const screenshot = (page, name) =>
    page.screenshot({ path: join(outputDirectory, `screenshot-${engineName}-${name}.png`) });

// The time from navigation to the first prompt, taken in the page when the prompt is written.
async function firstPromptMs(page, origin) {
    await page.goto(`${origin}/#rechteck`);
    const handle = await page.waitForFunction(
        () =>
            document.getElementById("prompt").textContent.includes("Laenge") && performance.now(),
        { timeout: 60000, polling: "mutation" },
    );
    return handle.jsonValue();
}

// A first visit of #rechteck, until the page and its service worker have fetched everything, as
// the server counts the bytes it sends.
async function firstVisit(browser) {
    const server = await startServer(siteDirectory);
    const context = await browser.createBrowserContext();
    const foreign = [];
    try {
        const page = await context.newPage();
        page.on("request", (request) => {
            if (!request.url().startsWith(server.origin) && !request.url().startsWith("data:")) {
                foreign.push(request.url());
            }
        });
        const promptMs = await firstPromptMs(page, server.origin);
        const untilPrompt = server.bytesSent();
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {
            timeout: WAIT_MS,
        });
        await page.waitForNetworkIdle({ idleTime: 500 });
        return { promptMs, untilPrompt, bytes: server.bytesSent(), foreign };
    } finally {
        await context.close();
        await server.stop();
    }
}

async function slowFirstPrompts(browser, origin) {
    const times = [];
    for (let run = 0; run < SLOW_RUNS; run++) {
        const context = await browser.createBrowserContext();
        try {
            const page = await context.newPage();
            await page.setViewport(PHONE);
            const client = await page.createCDPSession();
            await client.send("Network.enable");
            await client.send("Network.emulateNetworkConditions", SLOW_NETWORK);
            await client.send("Emulation.setCPUThrottlingRate", { rate: SLOW_CPU });
            times.push(await firstPromptMs(page, origin));
        } finally {
            await context.close();
        }
    }
    return times.sort((a, b) => a - b);
}

// Each engine: a function that opens a page in a fresh browser context (no service worker, cache
// or storage of another page), or in the browser's own where a check needs it (Chromium sees a
// page in another context as private and not installable), and gives a function that closes it;
// cdp tells whether Chromium's own protocol is there for what only it can measure.
async function puppeteerEngine(options, cdp) {
    const browser = await puppeteer.launch({ headless: true, ...options });
    const newPage = async (own) => {
        if (own) {
            const page = await browser.newPage();
            return { page, close: () => page.close() };
        }
        const context = await browser.createBrowserContext();
        return { page: await context.newPage(), close: () => context.close() };
    };
    return { cdp, browser, newPage, close: () => browser.close() };
}

export const ENGINES = {
    chromium: () => puppeteerEngine({ executablePath: CHROMIUM, args: CHROMIUM_ARGS }, true),
    firefox: () =>
        puppeteerEngine({ browser: "firefox", executablePath: "/usr/bin/firefox-esr" }, false),
    webkit: async () => {
        const webkit = await startWebKit();
        const newPage = async () => {
            const page = await webkit.newPage();
            return { page, close: () => page.close() };
        };
        return { cdp: false, newPage, close: webkit.stop };
    },
};

// What only Chromium measures: the first visit's bytes and times, on a fast and a slow network.
async function chromiumFigures(engine, check, figures) {
    await check("first visit of #rechteck", async () => {
        const visit = await firstVisit(engine.browser);
        assert.deepEqual(visit.foreign, [], "loaded from elsewhere");
        figures.push(
            `time from navigation to the first prompt: ${visit.promptMs.toFixed(0)} ms`,
            `first visit of #rechteck, brotli: ${visit.untilPrompt} bytes until the first ` +
                `prompt, ${visit.bytes} bytes with the other programs and the offline copy`,
        );
    });
    await check(`first prompt on a slow phone network, ${SLOW_RUNS} runs`, async () => {
        const times = await slowFirstPrompts(engine.browser, site.origin);
        const median = times[Math.floor(times.length / 2)];
        figures.push(
            `first prompt on a slow phone network (${SLOW_NETWORK.latency} ms round trip, ` +
                `1.47 Mbit/s, CPU slowed ${SLOW_CPU}x): median ${median.toFixed(0)} ms of ` +
                `${times.map((time) => time.toFixed(0)).join(", ")}`,
        );
    });
}

const CHECKS = [
    ...DIALOGUES.map((dialogue) => [
        dialogue.name,
        async (page, origin) => {
            await checkDialogue(page, origin, dialogue);
            await screenshot(page, dialogue.name);
        },
    ]),
    ["tabs stop every 8 columns", checkTabs],
    ["restart", checkRestart],
    ["a new start empties the field", checkFreshField],
    ["rechteck, Ctrl-Z then Enter ends the input for good", checkFinalEnd],
    ["the mark for code 26 is drawn", checkCode26Mark],
    ["what the field shows after editing is read", checkEditing],
    ["a long entry stays readable", checkLongEntry],
    ["Tab in the line is white space, Escape then Tab leaves", checkTabKey],
    ["pasted lines", checkPaste],
    ["keyboard alone, the field's name and description", checkKeyboard],
    ["whole lines announced politely, the end once", checkAnnouncements],
    ["wechsel, Ctrl-C stops the program", checkInterrupt],
    ["another exercise chosen while one loads", checkChoiceWhileLoading],
    ["lines typed while the program loads", checkTypeAhead],
    ["phone: text inserted, the console's buttons", checkPhone],
    ["390 px: prompts whole", checkPromptsWhole],
    ["320 px: no sideways scrolling, no word broken", checkNarrowest],
    ["axe-core at 1280 and 360 px", checkAxe],
    ["another origin's script, inline script, code from a string: refused", checkForeignScript],
    ["offline after one visit, manifest, icons, service worker", withOwnServer(checkOffline), true],
    ["a network that keeps silent", withOwnServer(checkSilentNetwork)],
];

async function main() {
    const engine = await ENGINES[engineName]();
    site = await startServer(siteDirectory);
    const results = { passed: 0, failed: 0 };
    const figures = [];
    const check = async (name, run) => {
        try {
            const note = await run();
            results.passed++;
            console.log(`ok   ${name}${note ? `: ${note}` : ""}`);
        } catch (error) {
            results.failed++;
            console.log(`FAIL ${name}: ${error.message}`);
        }
    };
    const fresh = (run, own) => async () => {
        const { page, close } = await engine.newPage(own);
        try {
            await page.setViewport({ width: 1000, height: 800 });
            page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
            return await run(page, site.origin, engine);
        } finally {
            await close();
        }
    };
    try {
        if (engine.cdp) {
            await chromiumFigures(engine, check, figures);
        }
        for (const [name, run, own] of CHECKS) {
            await check(name, fresh(run, own));
        }
    } finally {
        await engine.close();
        await site.stop();
    }
    if (figures.length > 0) {
        const text = figures.join("\n");
        console.log(text);
        writeFileSync(join(outputDirectory, "page_figures.txt"), `${text}\n`);
    }
    console.log(`${engineName}: ${results.passed} passed, ${results.failed} failed`);
    exit(results.failed === 0 ? 0 : 1);
}

// Run, not imported by another test.
if (import.meta.url === pathToFileURL(argv[1]).href) {
    await main();
}
