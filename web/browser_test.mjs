#!/usr/bin/env node
// The page in a real browser: Debian's Chromium, headless, against the site served by Python's
// static file server. For each program a person's keys go into the terminal, the screen is
// compared with the expected one, and the closing pause must wait for Enter. Prints the time from
// navigation to the first prompt and everything the page transferred, also into page_figures.txt,
// and leaves screenshots beside it.
// Usage: node web/browser_test.mjs SITE_DIRECTORY OUTPUT_DIRECTORY
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { once } from "node:events";
import { join } from "node:path";
import { argv, exit } from "node:process";
import puppeteer from "puppeteer-core";
import { startServer } from "./static_server.mjs";

const [siteDirectory, outputDirectory] = argv.slice(2);
const CHROMIUM = "/usr/bin/chromium";
const WAIT_MS = 15000;
// How long the closing pause must keep waiting when no Enter comes.
const PAUSE_HOLD_MS = 600;
const CLOSING = "Um weiterzumachen, press any key...";

// A line of the screen with an entry typed at the column the prompt's tabs lead to.
const at = (text, column, entry) => text.padEnd(column) + entry;

// Each dialogue: the keys typed, one step per prompt or pause, and the screen at the end.
// A step's keys are typed once the screen shows the step's text.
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

// The terminal's rows as they stand on the page, without trailing blanks and empty last rows.
async function screen(page) {
    const rows = await page.$$eval(".xterm-rows > div", (divs) =>
        divs.map((div) => div.textContent),
    );
    const lines = rows.map((row) => row.replaceAll("\u00a0", " ").trimEnd());
    while (lines.length > 0 && lines.at(-1) === "") {
        lines.pop();
    }
    return lines;
}

async function waitForScreenText(page, text) {
    await page.waitForFunction(
        (wanted) =>
            [...document.querySelectorAll(".xterm-rows > div")].some((row) =>
                row.textContent.replaceAll("\u00a0", " ").includes(wanted),
            ),
        { timeout: WAIT_MS, polling: 10 },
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

async function waitForEnd(page) {
    await page.waitForFunction(() => !document.getElementById("restart").hidden, {
        timeout: WAIT_MS,
    });
}

// Starts the dialogue's program from the address and types its steps; gives the time from
// navigation to the first prompt on the screen.
async function runSteps(page, origin, dialogue) {
    // A page of its own for every dialogue, even when only the address's fragment changes.
    await page.goto("about:blank");
    await page.goto(`${origin}/#${dialogue.program}`);
    await waitForScreenText(page, dialogue.steps[0].after);
    const firstPromptMs = await page.evaluate(() => performance.now());
    for (const step of dialogue.steps) {
        await waitForScreenText(page, step.after);
        await type(page, step.keys);
    }
    await waitForScreenText(page, CLOSING);
    return firstPromptMs;
}

// The closing pause keeps waiting through time and keys without Enter; Enter ends it.
async function checkPause(page) {
    await new Promise((resolve) => setTimeout(resolve, PAUSE_HOLD_MS));
    await type(page, ["x"]);
    await new Promise((resolve) => setTimeout(resolve, PAUSE_HOLD_MS));
    assert.equal(await restartShown(page), false, "the pause ended without Enter");
    assert.match(await statusText(page), /läuft/);
    await type(page, ["Enter"]);
    await waitForEnd(page);
    assert.match(await statusText(page), /ist beendet\.$/);
}

async function checkDialogue(page, origin, dialogue) {
    const firstPromptMs = await runSteps(page, origin, dialogue);
    await checkPause(page);
    const expected = [...dialogue.screen];
    expected[expected.length - 1] += "x";
    assert.deepEqual(await screen(page), expected);
    return firstPromptMs;
}

// After the end the restart button has the focus, and Enter on it runs the program afresh.
async function checkRestart(page) {
    assert.equal(await page.evaluate(() => document.activeElement.id), "restart");
    await type(page, ["Enter"]);
    await waitForScreenText(page, "Zahl:");
    assert.equal(await restartShown(page), false);
    assert.equal((await screen(page)).length, 1, "the terminal was not cleared for the new run");
}

async function checkFinalEnd(page, origin) {
    await runSteps(page, origin, FINAL_END);
    await waitForEnd(page);
    assert.deepEqual(await screen(page), FINAL_END.screen);
}

// By keyboard alone: the terminal holds the focus when a program starts and is labelled for screen
// readers; Shift-Tab leads out of it to the choice of exercises, and Enter there starts another.
async function checkKeyboard(page, origin) {
    await page.goto("about:blank");
    await page.goto(`${origin}/#rechteck`);
    await waitForScreenText(page, "Laenge des Rechtecks:");
    const labels = await page.evaluate(() => [
        document.activeElement.getAttribute("aria-label"),
        document.getElementById("terminal").getAttribute("aria-label"),
    ]);
    assert.deepEqual(labels, [
        "Konsole des Programms rechteck, Eingabe",
        "Konsole des Programms rechteck",
    ]);
    await type(page, ["Shift+Tab"]);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.program), "wechsel");
    await type(page, ["Enter"]);
    await waitForScreenText(page, "1. Zahl:");
    assert.equal(await page.evaluate(() => document.activeElement.tagName), "TEXTAREA");
    await type(page, ["3", "Enter", "8", "Enter"]);
    await waitForScreenText(page, "lautet nun 8");
}

// Ctrl-C stops a program that waits for input, as a console's interrupt does.
async function checkInterrupt(page, origin) {
    await page.goto("about:blank");
    await page.goto(`${origin}/#wechsel`);
    await waitForScreenText(page, "1. Zahl:");
    await type(page, ["4", "Control+KeyC"]);
    await waitForEnd(page);
    assert.deepEqual(await screen(page), [at("Eingabe der 1. Zahl:", 24, "4^C")]);
    assert.match(await statusText(page), /beendet \(Status 130\)/);
}

// Another exercise chosen while the first one's program is still loading starts at once, and
// the first one, loaded later, writes nothing into it.
async function checkChoiceWhileLoading(page, origin) {
    await page.goto("about:blank");
    let held = null;
    const hold = (request) => {
        if (request.url().endsWith("/programs/rechteck.wasm")) {
            held = request;
        } else {
            request.continue();
        }
    };
    await page.setRequestInterception(true);
    page.on("request", hold);
    try {
        await page.goto(`${origin}/#rechteck`);
        await page.waitForFunction(() => document.getElementById("status").textContent !== "");
        assert.ok(held, "the program's download was not seen");
        await page.evaluate(() => {
            location.hash = "#wechsel";
        });
        await waitForScreenText(page, "1. Zahl:");
        await held.continue();
        await type(page, ["3", "Enter", "8", "Enter"]);
        await waitForScreenText(page, CLOSING);
        assert.deepEqual((await screen(page)).slice(0, 2), [
            at("Eingabe der 1. Zahl:", 24, "3"),
            at("Eingabe der 2. Zahl:", 24, "8"),
        ]);
    } finally {
        page.off("request", hold);
        await page.setRequestInterception(false);
    }
}

// At a phone's width the page needs no sideways scrolling and the terminal still works.
async function checkPhone(page, origin) {
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1 });
    await runSteps(page, origin, DIALOGUES[0]);
    const overflow = await page.evaluate(
        () => document.documentElement.scrollWidth - document.documentElement.clientWidth,
    );
    assert.equal(overflow, 0, "the page scrolls sideways");
    await screenshot(page, "phone");
}

const screenshot = (page, name) =>
    page.screenshot({ path: join(outputDirectory, `screenshot-${name}.png`) });

function watchTransfers(page, client, origin) {
    const transfers = { bytes: 0, foreign: [] };
    page.on("request", (request) => {
        const url = request.url();
        if (!url.startsWith(origin) && !url.startsWith("data:")) {
            transfers.foreign.push(url);
        }
    });
    client.on("Network.loadingFinished", (event) => {
        transfers.bytes += event.encodedDataLength;
    });
    return transfers;
}

async function main() {
    const { server, origin } = await startServer(siteDirectory);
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
    const check = async (name, run) => {
        try {
            await run();
            results.passed++;
            console.log(`ok   ${name}`);
        } catch (error) {
            results.failed++;
            console.log(`FAIL ${name}: ${error.message}`);
        }
    };
    try {
        const page = await browser.newPage();
        await page.setViewport({ width: 1000, height: 800 });
        const client = await page.createCDPSession();
        await client.send("Network.enable");
        await client.send("Network.setCacheDisabled", { cacheDisabled: true });
        page.on("pageerror", (error) => console.log(`page error: ${error.message}`));

        const transfers = watchTransfers(page, client, origin);
        await check(`first load, ${DIALOGUES[0].name}`, async () => {
            const firstPromptMs = await checkDialogue(page, origin, DIALOGUES[0]);
            const figures = [
                `time from navigation to the first prompt: ${firstPromptMs.toFixed(0)} ms`,
                `transferred by the page with one program: ${transfers.bytes} bytes`,
            ].join("\n");
            console.log(figures);
            writeFileSync(join(outputDirectory, "page_figures.txt"), `${figures}\n`);
            await screenshot(page, DIALOGUES[0].name);
        });
        await check("restart with Enter", () => checkRestart(page));
        for (const dialogue of DIALOGUES.slice(1)) {
            await check(dialogue.name, async () => {
                await checkDialogue(page, origin, dialogue);
                await screenshot(page, dialogue.name);
            });
        }
        const checks = [
            ["rechteck, Ctrl-Z then Enter ends the input for good", checkFinalEnd],
            ["keyboard alone, and the labels for screen readers", checkKeyboard],
            ["wechsel, Ctrl-C stops the program", checkInterrupt],
            ["another exercise chosen while one loads", checkChoiceWhileLoading],
            ["phone width", checkPhone],
        ];
        for (const [name, run] of checks) {
            await check(name, () => run(page, origin));
        }
        await check("nothing loaded from elsewhere", async () => {
            assert.ok(transfers.bytes > 0, "no transfer was seen");
            assert.deepEqual(transfers.foreign, []);
        });
    } finally {
        await browser.close();
        server.kill();
        await once(server, "exit");
    }
    console.log(`${results.passed} passed, ${results.failed} failed`);
    exit(results.failed === 0 ? 0 : 1);
}

await main();
