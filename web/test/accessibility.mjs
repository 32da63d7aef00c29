// The page by keyboard alone and with a screen reader: the field's name and description, focus
// outlines one can see, what is announced, and axe-core's audit.
import assert from "node:assert/strict";
import { AXE_PATH } from "./site_server.mjs";
import { TEXTS, expandTabs, fill } from "./dialogue_texts.mjs";
import {
    CLOSING,
    PAUSE_HOLD_MS,
    PHONE,
    RECHTECK,
    TEILUNG,
    WECHSEL,
    prompt,
} from "./fixtures.mjs";
import { focusedId, open, sleep, type, typeSteps, waitForEnd, waitForScreenText } from "./page.mjs";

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
async function checkKeyboard({ page, origin }) {
    await open(page, origin, "rechteck");
    await waitForScreenText(page, prompt("rechteck", 0));
    const field = await page.evaluate(() => ({
        id: document.activeElement.id,
        label: document.activeElement.getAttribute("aria-label"),
        help: document.getElementById(document.activeElement.getAttribute("aria-describedby"))
            ?.textContent,
    }));
    assert.equal(field.id, "line");
    assert.equal(field.label, prompt("rechteck", 0));
    assert.match(field.help ?? "", /Strg\+D beendet die Eingabe/);
    assert.ok((await outlineContrast(page)) >= 3, "the console's focus outline");
    await type(page, ["Shift+Tab"]);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.program), "wechsel");
    assert.ok((await outlineContrast(page)) >= 3, "a link's focus outline");
    await type(page, ["Enter"]);
    await waitForScreenText(page, prompt("wechsel", 0));
    assert.equal(await focusedId(page), "line");
    await type(page, ["3", "Enter", "8", "Enter"]);
    const swapped = TEXTS.programs.wechsel.results[2];
    await waitForScreenText(page, fill("wechsel", swapped, { first: 3, second: 8 }));
}

// The transcript is a polite log of whole lines, the end is announced once by the status.
async function checkAnnouncements({ page, origin }) {
    await open(page, origin, "wechsel");
    await waitForScreenText(page, prompt("wechsel", 0));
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
    assert.deepEqual(heard.map((line) => expandTabs(line).trimEnd()), WECHSEL.screen);
    assert.equal(await page.evaluate(() => window.statusChanges), 1);
}

// axe-core finds nothing at the first prompt, at the closing pause and after the end of each
// program, on a desktop's and a phone's width.
async function checkAxe({ page, origin }) {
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

export const checks = [
    { name: "keyboard alone, the field's name and description", run: checkKeyboard },
    { name: "whole lines announced politely, the end once", run: checkAnnouncements },
    { name: "axe-core at 1280 and 360 px", run: checkAxe },
];
