// The programs' dialogues typed at the console with a keyboard: the screen they leave, the closing
// pause, a restart, the end of input, an interrupt, and keys typed while a program still loads.
import assert from "node:assert/strict";
import { prompts, screenOf } from "./dialogue_texts.mjs";
import {
    CLOSING,
    DIALOGUES,
    FINAL_END,
    INTERRUPTED,
    DESKTOP,
    PAUSE_HOLD_MS,
    PHONE,
    RECHTECK,
    prompt,
} from "./fixtures.mjs";
import {
    entryHint,
    open,
    restartShown,
    screen,
    sleep,
    statusText,
    type,
    typeSteps,
    waitForAids,
    waitForEnd,
    waitForScreenText,
} from "./page.mjs";

// The line beside the field at the closing pause.
const PAUSE_LINE = "Zum Beenden Enter drücken.";

// The closing pause keeps waiting through time and keys without Enter, with the line beside the
// field that says to press Enter, and no other hint; Enter ends it and the line, and an Enter more
// leaves the result where it is.
async function checkPause(page, dialogue) {
    await waitForAids(page);
    await sleep(PAUSE_HOLD_MS);
    await type(page, ["x"]);
    await sleep(PAUSE_HOLD_MS);
    assert.equal(await restartShown(page), false, "the pause ended without Enter");
    assert.match(await statusText(page), /läuft/);
    assert.deepEqual(await entryHint(page), { lines: [PAUSE_LINE], beside: true }, "at the pause");
    await type(page, ["Enter"]);
    await waitForEnd(page);
    const ended = `Das Programm ${dialogue.program} ist fertig.`;
    assert.equal(await statusText(page), ended);
    assert.deepEqual((await entryHint(page)).lines, [], "a hint after the end");
    const expected = [...dialogue.screen];
    expected[expected.length - 1] += "x";
    assert.deepEqual(await screen(page), expected);
    await type(page, ["Enter", "Enter"]);
    await sleep(PAUSE_HOLD_MS);
    assert.deepEqual(await screen(page), expected, "an Enter after the end changed the screen");
    assert.equal(await statusText(page), ended);
}

// How a run ends, each way it can: the keys typed at each prompt, those that end it, the words of
// the status after it, and whether the closing pause came before (with its line beside the field).
const ENDS = [
    { program: "rechteck", typed: [["3", "Enter"], ["4", "Enter"]], end: ["Control+KeyD"] },
    { program: "teilung", typed: [["1", "7", "Enter"], ["0", "Enter"]], refused: true },
    { program: "teilung", typed: [["a", "Enter"]], end: ["x", "Enter"], refused: true },
    {
        program: "wechsel",
        typed: [["3", "Enter"], ["8", "Enter"]],
        end: ["Control+KeyC"],
        stopped: true,
    },
    { program: "wechsel", typed: [["4", "Control+KeyC"]], stopped: true, noPause: true },
];

// After the end the status tells in a learner's words how the run ended, without an exit status,
// and the pause's line is gone, on a desktop and on a small phone.
async function checkEnds({ page, origin }) {
    for (const viewport of [DESKTOP, { ...PHONE, width: 320, height: 568 }]) {
        await page.setViewport(viewport);
        for (const { program, typed, end = ["Enter"], refused, stopped, noPause } of ENDS) {
            const where = `${program} ${typed.flat().join("")} at ${viewport.width} px`;
            await open(page, origin, program);
            await waitForAids(page);
            for (const [index, keys] of typed.entries()) {
                await waitForScreenText(page, prompt(program, index));
                await type(page, keys);
            }
            if (!noPause) {
                await waitForScreenText(page, CLOSING);
                const atPause = await entryHint(page);
                assert.deepEqual(atPause, { lines: [PAUSE_LINE], beside: true }, where);
                await type(page, end);
            }
            await waitForEnd(page);
            const words = stopped
                ? "wurde abgebrochen"
                : refused
                  ? "hat die Aufgabe nicht gerechnet"
                  : "ist fertig";
            assert.equal(await statusText(page), `Das Programm ${program} ${words}.`, where);
            assert.deepEqual((await entryHint(page)).lines, [], `${where}: a hint after the end`);
        }
    }
}

async function runDialogue(page, origin, dialogue) {
    await open(page, origin, dialogue.program);
    await typeSteps(page, dialogue);
    await checkPause(page, dialogue);
}

// Opens the program's page with its download held at the server, runs run() once the page says
// that it loads, and lets the download through when run() asks or ends.
async function whileProgramLoads({ page, origin, site }, program, run) {
    await page.goto("about:blank");
    const held = site.hold(new RegExp(`^/programs/${program}\\.[0-9a-f]+\\.wasm$`));
    try {
        await page.goto(`${origin}/#${program}`);
        await page.waitForFunction(() => document.getElementById("status").textContent !== "");
        await run(async () => {
            assert.ok(held.seen(), "the program's download was not seen");
            held.release();
        });
    } finally {
        held.release();
    }
}

export const checks = [
    ...DIALOGUES.map((dialogue) => ({
        name: dialogue.name,
        run: async ({ page, origin, screenshot }) => {
            await runDialogue(page, origin, dialogue);
            await screenshot(dialogue.name);
        },
    })),
    { name: "the end in a learner's words, the pause's line until then", run: checkEnds },
    {
        // Restart runs the program afresh on a cleared console.
        name: "restart",
        run: async ({ page, origin }) => {
            await runDialogue(page, origin, RECHTECK);
            await page.click("#restart");
            await waitForScreenText(page, prompt("rechteck", 0));
            assert.equal(await restartShown(page), false);
            const lines = await screen(page);
            assert.equal(lines.length, 1, "the console was not cleared for the new run");
            assert.equal(await page.evaluate(() => document.activeElement.id), "line");
        },
    },
    {
        name: "rechteck, Ctrl-Z then Enter ends the input for good",
        run: async ({ page, origin }) => {
            await open(page, origin, FINAL_END.program);
            await typeSteps(page, FINAL_END);
            await waitForEnd(page);
            assert.deepEqual(await screen(page), FINAL_END.screen);
        },
    },
    {
        // Ctrl-C stops a program that waits for input, as a console's interrupt does.
        name: "wechsel, Ctrl-C stops the program",
        run: async ({ page, origin }) => {
            await open(page, origin, "wechsel");
            await waitForScreenText(page, prompt("wechsel", 0));
            await type(page, ["4", "Control+KeyC"]);
            await waitForEnd(page);
            assert.deepEqual(await screen(page), INTERRUPTED);
            assert.equal(await statusText(page), "Das Programm wechsel wurde abgebrochen.");
        },
    },
    {
        // Another exercise chosen while the first one's program is still loading starts at once,
        // and the first one, loaded later, writes nothing into it.
        name: "another exercise chosen while one loads",
        run: (context) =>
            whileProgramLoads(context, "rechteck", async (release) => {
                const { page } = context;
                await page.evaluate(() => {
                    location.hash = "#wechsel";
                });
                await waitForScreenText(page, prompt("wechsel", 0));
                await release();
                await type(page, ["3", "Enter", "8", "Enter"]);
                await waitForScreenText(page, CLOSING);
                const [first, second] = prompts("wechsel");
                assert.deepEqual(
                    (await screen(page)).slice(0, 2),
                    screenOf(first, "3\n", second, "8"),
                );
            }),
    },
    {
        // Lines typed while the program still loads reach it in order once it runs.
        name: "lines typed while the program loads",
        run: (context) =>
            whileProgramLoads(context, "rechteck", async (release) => {
                const { page } = context;
                await type(page, ["3", "Enter", "4", "Enter"]);
                await release();
                await waitForScreenText(page, CLOSING);
                const lines = await screen(page);
                const echoed = lines.slice(0, 2);
                assert.deepEqual(echoed, ["3", "4"], "the typed lines are not echoed first");
                assert.ok(lines.includes(RECHTECK.screen[4]), lines.join("\n"));
            }),
    },
];
