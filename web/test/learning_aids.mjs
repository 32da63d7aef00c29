// What the page adds for a learner: the picture of each result agrees with the transcript, read
// back from the page (its words for a screen reader and what it draws), in light and dark, still
// where motion is not wanted; the hint on a decimal comma; the end of a run; the sizes on a phone;
// the switch that turns the pictures off.
import assert from "node:assert/strict";
import { AXE_PATH } from "./site_server.mjs";
import { TEXTS, prompts, results, screenOf } from "./dialogue_texts.mjs";
import { CLOSING, PHONE, prompt } from "./fixtures.mjs";
import {
    focusedId,
    open,
    screen,
    sleep,
    tap,
    type,
    waitForAids,
    waitForEnd,
    waitForScreenText,
} from "./page.mjs";

// Longer than the page's guard against an Enter that follows the end at once.
const AFTER_GUARD_MS = 1200;

// Each case: the lines typed at the prompts, what the program writes (its values, or the line of
// a refusal), the words the picture's text must hold and what it must draw.
const CASES = [
    {
        program: "rechteck",
        lines: ["3", "4"],
        values: { area: 12, perimeter: 14, diagonal: 5 },
        words: [
            "Fläche = a · b = 3 · 4 = 12",
            "Umfang = 2 · (a + b) = 2 · (3 + 4) = 14",
            "Diagonale = √(a² + b²) = √(3² + 4²) = 5",
        ],
        draws: { picture: true, units: 12, ratio: 4 / 3 },
    },
    {
        program: "rechteck",
        lines: ["0", "5"],
        values: { area: 0, perimeter: 10, diagonal: 5 },
        words: ["Eine Seite ist 0", "= 10", "= 5"],
        draws: { picture: true, units: 0 },
    },
    {
        program: "rechteck",
        lines: ["-3", "4"],
        values: { area: -12, perimeter: 2, diagonal: 5 },
        words: ["negativ", "= (-3) · 4 = -12", "= 2", "= 5"],
        draws: { picture: false },
    },
    {
        program: "rechteck",
        lines: ["1e19", "1e19"],
        values: { area: "1e+38", perimeter: "4e+19", diagonal: "1.41421e+19" },
        words: ["1e+38", "4e+19", "1.41421e+19"],
        draws: { picture: true, ratio: 1 },
    },
    {
        program: "rechteck",
        lines: ["1", "1000000"],
        values: { area: "1e+06", perimeter: "2e+06", diagonal: "1e+06" },
        words: ["nicht maßstäblich", "= 1e+06", "= 2e+06"],
        draws: { picture: true },
    },
    {
        program: "rechteck",
        lines: ["1e39", "1"],
        values: { area: "+INF", perimeter: "+INF", diagonal: "+INF" },
        report: "pow: OVERFLOW error",
        words: ["unendlich", "= +INF"],
        draws: { picture: false },
    },
    {
        program: "rechteck",
        lines: ["1e-40", "0"],
        values: { area: 0, perimeter: "1.99999e-40", diagonal: "9.99995e-41" },
        words: ["= 1.99999e-40", "= 9.99995e-41"],
        draws: { picture: true, units: 0 },
    },
    {
        program: "rechteck",
        lines: ["abc"],
        values: { area: 0, perimeter: 0, diagonal: 0 },
        words: ["Bei der Länge stand keine Zahl", "= 0"],
        draws: { picture: false },
    },
    {
        program: "teilung",
        lines: ["17", "5"],
        values: { dividend: 17, divisor: 5, quotient: 3, remainder: 2 },
        words: ["17 = 3 · 5 + 2", "17 : 5 = 3 Rest 2"],
        draws: { picture: true, items: 17, groups: 3, rest: 2 },
    },
    {
        program: "teilung",
        lines: ["0", "5"],
        values: { dividend: 0, divisor: 5, quotient: 0, remainder: 0 },
        words: ["0 = 0 · 5 + 0"],
        draws: { picture: false },
    },
    {
        program: "teilung",
        lines: ["-17", "5"],
        values: { dividend: -17, divisor: 5, quotient: -3, remainder: -2 },
        words: ["-17 = (-3) · 5 + (-2)", "-17 : 5 = -3 Rest -2", "beiden Seiten"],
        draws: { picture: true, items: 0, numberLine: true, labels: ["0", "-17", "Rest -2"] },
    },
    {
        program: "teilung",
        lines: ["2147483647", "10"],
        values: { dividend: 2147483647, divisor: 10, quotient: 214748364, remainder: 7 },
        words: ["2147483647 = 214748364 · 10 + 7", "nur einige gezeichnet"],
        draws: { picture: true, numberLine: true, labels: ["0", "2147483647", "Rest 7"] },
    },
    {
        program: "teilung",
        lines: ["-2147483648", "1"],
        values: { dividend: -2147483648, divisor: 1, quotient: -2147483648, remainder: 0 },
        words: ["-2147483648 = (-2147483648) · 1 + 0"],
        draws: { picture: true, numberLine: true, labels: ["-2147483648"] },
    },
    {
        program: "teilung",
        lines: ["17", "0"],
        refusal: "teilung: Division durch 0 ist nicht definiert",
        words: ["Durch 0 kann man nicht teilen", "eine Zahl ein, die nicht 0 ist"],
        draws: { picture: false },
    },
    {
        program: "teilung",
        lines: ["abc"],
        refusal: "teilung: keine Zahl gelesen, Division durch 0 ist nicht definiert",
        words: ["keine Zahl gelesen", "zum Beispiel 17 und 5"],
        draws: { picture: false },
    },
    {
        program: "wechsel",
        lines: ["3", "8"],
        values: { first: 3, second: 8 },
        words: ["Vorher: 1. Zahl 3, 2. Zahl 8", "Nachher: 1. Zahl 8, 2. Zahl 3"],
        draws: { picture: true, before: ["3", "8"], after: ["8", "3"] },
    },
    {
        program: "wechsel",
        lines: ["-2147483648", "2147483647"],
        values: { first: -2147483648, second: 2147483647 },
        words: ["Nachher: 1. Zahl 2147483647, 2. Zahl -2147483648"],
        draws: { picture: true, after: ["2147483647", "-2147483648"] },
    },
    {
        program: "wechsel",
        lines: ["abc"],
        values: { first: 0, second: 0 },
        words: ["Bei der 1. Zahl stand keine Zahl", "Nachher: 1. Zahl 0, 2. Zahl 0"],
        draws: { picture: true, after: ["0", "0"] },
    },
];

const caseOf = (program, typed) =>
    CASES.find((entry) => entry.program === program && entry.lines.join(" ") === typed);

// Types each line once its prompt stands, so that it is echoed on the prompt's line.
export async function runCase(page, origin, { program, lines }) {
    await open(page, origin, program);
    for (const [index, line] of lines.entries()) {
        await waitForScreenText(page, prompt(program, index));
        await type(page, [...line, "Enter"]);
    }
    await waitForScreenText(page, CLOSING);
    await waitForAids(page);
}

// The screen the program leaves at its closing pause, as the case says it writes.
// A refusal or a report is a line of its own on standard error.
function expectedScreen({ program, lines, values, refusal, report }) {
    const [first, second] = prompts(program);
    const typed = [first, `${lines[0]}\n`, second, lines[1] === undefined ? "" : `${lines[1]}\n`];
    const errorLine = (text) => `${TEXTS.lineEnd}${text}${TEXTS.lineEnd}`;
    const written = refusal
        ? `${errorLine(refusal)}${TEXTS.lineEnd}${CLOSING}`
        : `${report ? errorLine(report) : ""}${results(program, values)}`;
    return screenOf(...typed, written);
}

// The picture read back from the page: its words for a screen reader, its drawn texts and parts,
// and how many of its parts could take the focus.
const readAid = (page) =>
    page.evaluate(() => {
        const aid = document.getElementById("result-aid");
        const picture = aid.querySelector("svg");
        const named = (attribute) =>
            document.getElementById(picture.getAttribute(attribute)).textContent;
        const count = (selector) => aid.querySelectorAll(selector).length;
        const outline = aid.querySelector("rect.aid-outline");
        const contents = (time) =>
            [...aid.querySelectorAll(`.aid-${time} .aid-place-content`)].map(
                (text) => text.textContent,
            );
        return {
            shown: !aid.hidden && aid.getClientRects().length > 0,
            role: picture?.getAttribute("role") ?? null,
            words: picture
                ? `${named("aria-labelledby")} ${named("aria-describedby")} ${aid.textContent}`
                : aid.textContent,
            labels: [...aid.querySelectorAll("text")].map((text) => text.textContent),
            units: count(".aid-unit"),
            items: count(".aid-item, .aid-rest-item"),
            groups: count(".aid-group"),
            rest: count(".aid-rest-item"),
            numberLine: count(".aid-number-line") === 1,
            ratio: outline && outline.width.baseVal.value / outline.height.baseVal.value,
            before: contents("before"),
            after: contents("after"),
            focusable: count("a, button, input, [tabindex]"),
        };
    });

function checkDrawing(drawn, { draws }, where) {
    assert.equal(drawn.role === "img", draws.picture, `${where}: a picture or sentences`);
    for (const key of ["units", "items", "groups", "rest", "numberLine"]) {
        if (key in draws) {
            assert.equal(drawn[key], draws[key], `${where}: ${key}`);
        }
    }
    if (draws.ratio) {
        assert.ok(Math.abs(drawn.ratio - draws.ratio) < 1e-9, `${where}: ratio ${drawn.ratio}`);
    }
    for (const key of ["before", "after"]) {
        if (draws[key]) {
            assert.deepEqual(drawn[key], draws[key], `${where}: ${key}`);
        }
    }
    for (const text of draws.labels ?? []) {
        assert.ok(drawn.labels.includes(text), `${where}: no label ${text} in ${drawn.labels}`);
    }
}

// The contrast of each of the picture's lines and shapes with the page's background, and of the
// lines drawn over the rectangle's surface with it, as WCAG reckons it; the surface by its edge.
export const lowContrasts = (page) =>
    page.evaluate(() => {
        const channels = (color) => {
            const probe = document.createElement("canvas").getContext("2d");
            probe.fillStyle = color;
            probe.fillRect(0, 0, 1, 1);
            return [...probe.getImageData(0, 0, 1, 1).data].slice(0, 3);
        };
        const luminance = (color) => {
            const [r, g, b] = channels(color).map((value) => {
                const c = value / 255;
                return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
            });
            return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        };
        const contrast = (a, b) => {
            const [darker, lighter] = [luminance(a), luminance(b)].sort((x, y) => x - y);
            return (lighter + 0.05) / (darker + 0.05);
        };
        const page = getComputedStyle(document.body).backgroundColor;
        const surface = document.querySelector(".aid-area, .aid-unit");
        const grounds = [page, ...(surface ? [getComputedStyle(surface).fill] : [])];
        const low = [];
        const parts = document.querySelectorAll("#result-aid svg :is(path, line, rect, circle)");
        for (const part of [...parts].filter((drawn) => !drawn.matches(".aid-break"))) {
            const style = getComputedStyle(part);
            const ink = style.stroke === "none" ? style.fill : style.stroke;
            for (const ground of grounds) {
                const ratio = contrast(ink, ground);
                if (ratio < 3) {
                    low.push(`${part.getAttribute("class")}: ${ratio.toFixed(2)}`);
                }
            }
        }
        return low;
    });

async function checkPictures({ page, origin }) {
    for (const entry of CASES) {
        const where = `${entry.program} ${entry.lines.join(" ")}`;
        await runCase(page, origin, entry);
        assert.deepEqual(await screen(page), expectedScreen(entry), `${where}: the transcript`);
        const drawn = await readAid(page);
        assert.ok(drawn.shown, `${where}: nothing shown`);
        for (const words of entry.words) {
            assert.ok(drawn.words.includes(words), `${where}: no "${words}" in ${drawn.words}`);
        }
        checkDrawing(drawn, entry, where);
        assert.equal(drawn.focusable, 0, `${where}: the picture takes the focus`);
        assert.deepEqual(await lowContrasts(page), [], `${where}: contrast`);
    }
    return `${CASES.length} results`;
}

// The exchange moves where motion is welcome: the check below that nothing moves can fail.
async function checkMotion({ page, origin }) {
    await runCase(page, origin, caseOf("wechsel", "3 8"));
    const moving = await page.evaluate(() => document.getAnimations().length);
    assert.ok(moving > 0, "nothing moves");
}

// A comma between digits typed for rechteck gets the hint while it is typed and after it was
// sent; the program reads the line as typed (3, then a read that fails at the comma).
async function checkCommaHint({ page, origin }) {
    await open(page, origin, "rechteck");
    await waitForScreenText(page, prompt("rechteck", 0));
    await waitForAids(page);
    const hint = () => page.$eval("#entry-hint", (element) => element.textContent);
    await type(page, ["2", ",", "5"]);
    assert.equal(await hint(), "Kommazahlen mit Punkt: 2.5");
    await type(page, ["Control+KeyU", "3", ",", "5", "Enter"]);
    await waitForScreenText(page, CLOSING);
    assert.equal(await hint(), "Kommazahlen mit Punkt: 3.5");
    const [first, second] = prompts("rechteck");
    const values = { area: 0, perimeter: 6, diagonal: 3 };
    assert.deepEqual(await screen(page), screenOf(first, "3,5\n", second, results("rechteck", values)));
    assert.match((await readAid(page)).words, /Komma/);
    await open(page, origin, "teilung");
    await waitForScreenText(page, prompt("teilung", 0));
    await waitForAids(page);
    await type(page, ["3", ",", "5"]);
    assert.equal(await hint(), "", "a hint for teilung");
}

const keysDisabled = (page) =>
    page.evaluate(() =>
        [...document.querySelectorAll(".console-keys button")].map((key) => key.disabled),
    );

// After the end the focus is on the restart button and the console's keys are disabled; an Enter
// at once leaves the result, a later one starts again, with the keys back.
async function checkEnd({ page, origin }) {
    await runCase(page, origin, caseOf("rechteck", "3 4"));
    assert.deepEqual(await keysDisabled(page), [false, false, false, false]);
    await type(page, ["Enter"]);
    await waitForEnd(page);
    assert.equal(await focusedId(page), "restart");
    assert.deepEqual(await keysDisabled(page), [true, true, true, true]);
    const result = await screen(page);
    await type(page, ["Enter"]);
    await sleep(AFTER_GUARD_MS);
    assert.deepEqual(await screen(page), result, "an Enter at once started again");
    await type(page, ["Enter"]);
    await waitForScreenText(page, prompt("rechteck", 0));
    assert.equal((await screen(page)).length, 1);
    assert.equal(await focusedId(page), "line");
    assert.deepEqual(await keysDisabled(page), [false, false, false, false]);
}

// At a phone's 390 px the console's text is 16 px or more and every target 44 px both ways.
async function checkPhoneSizes({ page, origin }) {
    await page.setViewport({ ...PHONE, width: 390 });
    await runCase(page, origin, caseOf("rechteck", "3 4"));
    await tap(page, "#console-keys-toggle");
    const sizes = await page.evaluate(() => ({
        text: ["transcript", "prompt", "line"].map((id) =>
            parseFloat(getComputedStyle(document.getElementById(id)).fontSize),
        ),
        small: [...document.querySelectorAll("a, button, summary, label")]
            .map((target) => [target.id || target.textContent.trim(), target.getBoundingClientRect()])
            .filter(([, box]) => box.width > 0 && (box.width < 44 || box.height < 44))
            .map(([name, box]) => `${name}: ${box.width} x ${box.height}`),
    }));
    assert.ok(sizes.text.every((size) => size >= 16), `console text ${sizes.text}`);
    assert.deepEqual(sizes.small, [], "targets under 44 px");
}

// The switch turns the picture off and on, and the page remembers it.
async function checkSwitch({ page, origin }) {
    const shown = async () => (await readAid(page)).shown;
    await runCase(page, origin, caseOf("rechteck", "3 4"));
    assert.ok(await shown());
    await page.click("#show-pictures");
    assert.equal(await shown(), false);
    await runCase(page, origin, caseOf("rechteck", "3 4"));
    assert.equal(await page.$eval("#show-pictures", (input) => input.checked), false);
    assert.equal(await shown(), false, "the switch was not remembered");
    await page.click("#show-pictures");
    assert.ok(await shown());
}

// In the dark scheme with reduced motion: the page is dark, each picture's lines stand out from
// it, nothing moves, and axe-core finds nothing with the console's keys open.
async function checkDarkAndStill({ page, origin }) {
    const violations = [];
    const entries = [
        caseOf("rechteck", "3 4"),
        caseOf("teilung", "17 5"),
        caseOf("teilung", "-17 5"),
        caseOf("wechsel", "3 8"),
        caseOf("teilung", "17 0"),
    ];
    for (const entry of entries) {
        const where = `${entry.program} ${entry.lines.join(" ")}`;
        await runCase(page, origin, entry);
        await page.evaluate(() => {
            document.querySelector(".console-keys").open = true;
        });
        const dark = await page.evaluate(() => {
            const [r, g, b] = getComputedStyle(document.body).backgroundColor.match(/\d+/g);
            return Number(r) + Number(g) + Number(b) < 120;
        });
        assert.ok(dark, `${where}: the page is not dark`);
        assert.deepEqual(await lowContrasts(page), [], `${where}: contrast`);
        assert.equal(await page.evaluate(() => document.getAnimations().length), 0, `${where}: moves`);
        await page.addScriptTag({ url: `${origin}${AXE_PATH}` });
        const found = await page.evaluate(async () => (await window.axe.run(document)).violations);
        violations.push(...found.map((violation) => `${where}: ${violation.id}`));
    }
    assert.deepEqual(violations, []);
}

export const checks = [
    { name: "a picture of each result agrees with the transcript", run: checkPictures },
    { name: "the exchange moves where motion is welcome", run: checkMotion },
    { name: "a decimal comma typed for rechteck gets a hint", run: checkCommaHint },
    { name: "after the end: the focus on restart, the keys disabled", run: checkEnd },
    { name: "390 px: 16 px console text, 44 px targets", run: checkPhoneSizes },
    { name: "the switch turns the pictures off, remembered", run: checkSwitch },
    {
        name: "dark scheme, reduced motion: contrast, nothing moves, axe-core",
        run: checkDarkAndStill,
        darkAndStill: true,
    },
];
