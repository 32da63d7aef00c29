// The console at every width: tabs at their stops, a phone's keyboard and the console's buttons,
// each prompt on a line of its own words, nothing beyond the right edge, no word broken.
import assert from "node:assert/strict";
import { expandTabs, prompts } from "./dialogue_texts.mjs";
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
    fieldColumn,
    open,
    screen,
    statusText,
    tapConsoleKey,
    type,
    typeByPhone,
    typeSteps,
    waitForEnd,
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

// The transcript keeps the tabs the programs write, and they stop every 8 columns on the screen.
async function checkTabs({ page, origin }) {
    await open(page, origin, "teilung");
    await waitForScreenText(page, prompt("teilung", 0));
    const shown = await page.$eval("#prompt", (element) => element.textContent);
    assert.equal(shown, prompts("teilung")[0]);
    assert.equal(await fieldColumn(page), expandTabs(shown).length);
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

// Each prompt's words on one line at a phone's 390 px, the field after it or below.
async function checkPromptsWhole({ page, origin, screenshot }) {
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
    await waitForScreenText(page, prompt("teilung", 0));
    await screenshot("390px");
}

async function checkNarrowest({ page, origin, screenshot }) {
    await page.setViewport({ ...PHONE, width: 320 });
    for (const dialogue of [TEILUNG, RECHTECK, WECHSEL]) {
        await open(page, origin, dialogue.program);
        await typeSteps(page, dialogue, typeByPhone);
        await checkNarrowLayout(page);
    }
    await screenshot("320px");
}

export const checks = [
    { name: "tabs stop every 8 columns", run: checkTabs },
    { name: "phone: text inserted, the console's buttons", run: checkPhone },
    { name: "390 px: prompts whole", run: checkPromptsWhole },
    { name: "320 px: no sideways scrolling, no word broken", run: checkNarrowest },
];
