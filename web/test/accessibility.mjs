// The page by keyboard alone and with a screen reader: the field's name and description, focus
// outlines one can see, what is announced, and axe-core's audit.
import assert from "node:assert/strict";
import { AXE_PATH } from "./site_server.mjs";
import { TEXTS, fill, prompts, results, screenOf } from "./dialogue_texts.mjs";
import {
    CLOSING,
    PAUSE_HOLD_MS,
    PHONE,
    RECHTECK,
    TEILUNG,
    WECHSEL,
    prompt,
} from "./fixtures.mjs";
import {
    focusedId,
    open,
    sleep,
    type,
    typeSteps,
    waitForAids,
    waitForEnd,
    waitForScreenText,
} from "./page.mjs";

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
// answers and described by the key help; Shift-Tab leads out of it to the modes' links, then to
// the choice of exercises, and Enter there starts another.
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
    assert.equal(await page.evaluate(() => document.activeElement.dataset.mode), "ueben");
    await type(page, ["Shift+Tab", "Shift+Tab"]);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.program), "wechsel");
    assert.ok((await outlineContrast(page)) >= 3, "a link's focus outline");
    await type(page, ["Enter"]);
    await waitForScreenText(page, prompt("wechsel", 0));
    assert.equal(await focusedId(page), "line");
    await type(page, ["3", "Enter", "8", "Enter"]);
    const swapped = TEXTS.programs.wechsel.results[2];
    await waitForScreenText(page, fill("wechsel", swapped, { first: 3, second: 8 }));
}

// Dialogues whose every line a screen reader is to hear: the keys typed at each prompt, and the
// program's values or the lines it writes after its prompts.
const WECHSEL_VALUES = { first: 17, second: 5 };
const ANNOUNCED = [
    { program: "wechsel", typed: [["1", "7", "Enter"], ["5", "Enter"]], values: WECHSEL_VALUES },
    { program: "wechsel", typed: [["1", "7", " ", "5", "Enter"]], values: WECHSEL_VALUES },
    {
        program: "teilung",
        typed: [["1", "7", "Enter"], ["5", "Enter"]],
        values: { dividend: 17, divisor: 5, quotient: 3, remainder: 2 },
    },
    {
        program: "teilung",
        typed: [["1", "7", "Enter"], ["0", "Enter"]],
        written: [TEXTS.programs.teilung.divisionByZero, CLOSING],
        end: "hat die Aufgabe nicht gerechnet",
    },
    {
        program: "rechteck",
        typed: [["3", "Enter"], ["4", "Enter"]],
        values: { area: 12, perimeter: 14, diagonal: 5 },
    },
];

// From now on, each text that a region announcing changes gets (a live region, a log or a status,
// unless set to "off"), by the region's id, in order.
const listen = (page) =>
    page.evaluate(() => {
        window.announced = [];
        const announcing = (node) => {
            const region = node.parentElement?.closest("[aria-live], [role=log], [role=status]");
            return region && region.getAttribute("aria-live") !== "off" ? region : null;
        };
        new MutationObserver((records) => {
            for (const { type, target, addedNodes } of records) {
                for (const node of type === "characterData" ? [target] : addedNodes) {
                    const region = announcing(node);
                    if (region && node.textContent.trim()) {
                        window.announced.push([region.id, node.textContent]);
                    }
                }
            }
        }).observe(document.body, { childList: true, characterData: true, subtree: true });
    });

// The region that announces what the program writes: polite, for a screen reader (not hidden from
// it), the transcript not announced itself and the open line in no region that announces.
const regions = (page) =>
    page.evaluate(() => {
        const spoken = document.getElementById("spoken");
        const style = getComputedStyle(spoken);
        const implicit = { log: "polite", status: "polite" }[spoken.getAttribute("role")];
        return {
            transcript: document.getElementById("transcript").getAttribute("aria-live"),
            openLine: document
                .getElementById("prompt")
                .closest("[aria-live]:not([aria-live=off]), [role=status], [role=alert]"),
            spoken: spoken.getAttribute("aria-live") ?? implicit,
            hidden: Boolean(spoken.closest("[aria-hidden=true], [hidden], [inert]")),
            shown: style.display !== "none" && style.visibility === "visible",
        };
    });

// A screen reader hears each prompt, each line of the result and the closing line once, in order,
// without what was typed, then the pause's line, and the end once by the status; the field keeps
// the prompt it answers as its name.
async function checkAnnouncements({ page, origin }) {
    for (const { program, typed, values, written, end = "ist fertig" } of ANNOUNCED) {
        const where = `${program} ${typed.flat().join("")}`;
        await open(page, origin, program);
        await waitForScreenText(page, prompt(program, 0));
        await waitForAids(page);
        assert.deepEqual(await regions(page), {
            transcript: "off",
            openLine: null,
            spoken: "polite",
            hidden: false,
            shown: true,
        });
        const [first, ...others] = prompts(program).map((text) => text.trim());
        const heardFirst = await page.$eval("#spoken", (spoken) => spoken.textContent.trim());
        assert.equal(heardFirst, first, `${where}: the first prompt`);
        await listen(page);
        for (const [index, keys] of typed.entries()) {
            await waitForScreenText(page, prompt(program, index));
            const label = await page.$eval("#line", (field) => field.getAttribute("aria-label"));
            assert.equal(label, prompt(program, index), `${where}: the field's name`);
            await type(page, keys);
        }
        await waitForScreenText(page, CLOSING);
        await type(page, ["Enter"]);
        await waitForEnd(page);
        await sleep(PAUSE_HOLD_MS);
        const announced = await page.evaluate(() => window.announced);
        const heard = (region) =>
            announced
                .filter(([id]) => id === region)
                .flatMap(([, text]) => text.split("\n"))
                .map((line) => line.trim())
                .filter(Boolean);
        const lines = written ?? screenOf(results(program, values)).filter(Boolean);
        assert.deepEqual(heard("spoken"), [...others, ...lines], where);
        assert.deepEqual(heard("entry-hint"), ["Zum Beenden Enter drücken."], where);
        assert.deepEqual(heard("status"), [`Das Programm ${program} ${end}.`], where);
        const ids = [...new Set(announced.map(([id]) => id))].sort();
        assert.deepEqual(ids, ["entry-hint", "spoken", "status"], `${where}: the regions heard`);
    }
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
    { name: "each line the program writes announced once, the end once", run: checkAnnouncements },
    { name: "axe-core at 1280 and 360 px", run: checkAxe },
];
