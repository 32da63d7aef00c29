#!/usr/bin/env node
// The page in a real browser: Debian's Chromium, headless, against the site served as its README
// asks (compressed files, cache headers). Dialogues are typed into the console with a keyboard and,
// at a phone's size, through the path phone keyboards use; the transcript is compared with what
// the programs write and the lines typed. Checks the closing pause, type-ahead, the console keys
// and buttons, narrow screens, the page offline, the manifest and the service worker, and runs
// axe-core. Prints the time to the first prompt (also on a slow phone network, the median of 5)
// and the bytes a first visit transfers, also into page_figures.txt, and leaves screenshots
// beside it.
// Usage: node web/browser_test.mjs SITE_DIRECTORY OUTPUT_DIRECTORY
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { argv, exit } from "node:process";
import puppeteer from "puppeteer-core";
import { startServer } from "./site_server.mjs";

const [siteDirectory, outputDirectory] = argv.slice(2);
const CHROMIUM = "/usr/bin/chromium";
const AXE = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
const WAIT_MS = 15000;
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
const DIALOGUES = [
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

async function checkDialogue(page, origin, dialogue) {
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
    await page.evaluate(() => {
        const data = new DataTransfer();
        data.setData("text/plain", "3\r\n4\nx");
        const paste = new ClipboardEvent("paste", {
            clipboardData: data,
            cancelable: true,
            bubbles: true,
        });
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

// Holds the download of a program while run() goes on, then lets it through.
async function withProgramHeld(page, program, run) {
    let held = null;
    const hold = (request) => {
        if (new RegExp(`/programs/${program}\\.[0-9a-f]+\\.wasm$`).test(request.url())) {
            held = request;
        } else {
            request.continue();
        }
    };
    await page.setRequestInterception(true);
    page.on("request", hold);
    try {
        await run(async () => {
            assert.ok(held, "the program's download was not seen");
            await held.continue();
        });
    } finally {
        page.off("request", hold);
        await page.setRequestInterception(false);
    }
}

// Another exercise chosen while the first one's program is still loading starts at once, and
// the first one, loaded later, writes nothing into it.
async function checkChoiceWhileLoading(page, origin) {
    await page.goto("about:blank");
    await withProgramHeld(page, "rechteck", async (release) => {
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
    await withProgramHeld(page, "rechteck", async (release) => {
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
                const rects = [...range.getClientRects()];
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
        await page.addScriptTag({ path: AXE });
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

// After one visit the service worker controls the page, the caches of older versions are gone
// and the manifest is valid; with the server gone, a reload shows the page and all three
// exercises run.
async function checkOffline(browser) {
    const server = await startServer(siteDirectory);
    const page = await browser.newPage();
    try {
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
        const client = await page.createCDPSession();
        const manifest = await client.send("Page.getAppManifest");
        assert.deepEqual(manifest.errors, []);
        const parsed = JSON.parse(manifest.data);
        assert.equal(parsed.name, "Rechenübungen");
        assert.ok(parsed.short_name && parsed.start_url && parsed.display === "standalone");
        for (const icon of parsed.icons) {
            const response = await page.evaluate(async (src) => {
                const answer = await fetch(src);
                return { ok: answer.ok, type: answer.headers.get("content-type") };
            }, icon.src);
            assert.deepEqual(response, { ok: true, type: icon.type }, icon.src);
        }
        const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
        assert.deepEqual(installabilityErrors, []);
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
    } finally {
        await page.close();
        await server.stop();
    }
}

const screenshot = (page, name) =>
    page.screenshot({ path: join(outputDirectory, `screenshot-${name}.png`) });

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

async function main() {
    const { origin, stop } = await startServer(siteDirectory);
    const browser = await puppeteer.launch({
        executablePath: CHROMIUM,
        headless: true,
        // As root without a sandbox; nothing reaches out to the closed network.
        args: [
            "--no-sandbox",
            "--disable-gpu",
            "--disable-quic",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
        ],
    });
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
    // Each check on a page of its own in a fresh browser context: no service worker, cache or
    // storage of another check.
    const fresh = (run) => async () => {
        const context = await browser.createBrowserContext();
        try {
            const page = await context.newPage();
            await page.setViewport({ width: 1000, height: 800 });
            page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
            return await run(page, origin);
        } finally {
            await context.close();
        }
    };
    try {
        await check("first visit of #rechteck", async () => {
            const visit = await firstVisit(browser);
            assert.deepEqual(visit.foreign, [], "loaded from elsewhere");
            figures.push(
                `time from navigation to the first prompt: ${visit.promptMs.toFixed(0)} ms`,
                `first visit of #rechteck, brotli: ${visit.untilPrompt} bytes until the first ` +
                    `prompt, ${visit.bytes} bytes with the other programs and the offline copy`,
            );
        });
        for (const dialogue of DIALOGUES) {
            await check(
                dialogue.name,
                fresh(async (page) => {
                    await checkDialogue(page, origin, dialogue);
                    await screenshot(page, dialogue.name);
                }),
            );
        }
        const checks = [
            ["tabs stop every 8 columns", checkTabs],
            ["restart", checkRestart],
            ["rechteck, Ctrl-Z then Enter ends the input for good", checkFinalEnd],
            ["what the field shows after editing is read", checkEditing],
            ["pasted lines", checkPaste],
            ["keyboard alone, the field's name and description", checkKeyboard],
            ["whole lines announced politely, the end once", checkAnnouncements],
            ["wechsel, Ctrl-C stops the program", checkInterrupt],
            ["another exercise chosen while one loads", checkChoiceWhileLoading],
            ["lines typed while the program loads", checkTypeAhead],
            ["phone: text inserted, the console's buttons", checkPhone],
            ["320 px: no sideways scrolling, no word broken", checkNarrowest],
            ["axe-core at 1280 and 360 px", checkAxe],
        ];
        for (const [name, run] of checks) {
            await check(name, fresh(run));
        }
        await check("offline after one visit, manifest, service worker", () =>
            checkOffline(browser),
        );
        await check(`first prompt on a slow phone network, ${SLOW_RUNS} runs`, async () => {
            const times = await slowFirstPrompts(browser, origin);
            const median = times[Math.floor(times.length / 2)];
            figures.push(
                `first prompt on a slow phone network (${SLOW_NETWORK.latency} ms round trip, ` +
                    `1.47 Mbit/s, CPU slowed ${SLOW_CPU}x): median ${median.toFixed(0)} ms of ` +
                    `${times.map((time) => time.toFixed(0)).join(", ")}`,
            );
        });
    } finally {
        await browser.close();
        await stop();
    }
    const text = figures.join("\n");
    console.log(text);
    writeFileSync(join(outputDirectory, "page_figures.txt"), `${text}\n`);
    console.log(`${results.passed} passed, ${results.failed} failed`);
    exit(results.failed === 0 ? 0 : 1);
}

await main();
