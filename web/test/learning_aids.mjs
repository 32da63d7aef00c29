// What the page adds for a learner: the picture of each result agrees with the transcript, read
// back from the page (its words for a screen reader and what it draws), in light and dark, still
// where motion is not wanted; the hint on a decimal comma; the end of a run; the sizes on a phone;
// the switch that turns the pictures off.
import assert from "node:assert/strict";
import { AXE_PATH } from "./site_server.mjs";
import { TEXTS, prompts, results, screenOf } from "./dialogue_texts.mjs";
import { CLOSING, PHONE, prompt } from "./fixtures.mjs";
import {
    entryHint,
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
        words: ["Für die Länge hat das Programm keine Zahl gelesen: Dort stand „abc“.", "= 0"],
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
        words: ["Für die erste Zahl hat das Programm keine Zahl gelesen", "zum Beispiel 17 und 5"],
        absent: ["Für die zweite Zahl"],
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
        words: ["Für die 1. Zahl hat das Programm keine Zahl", "Nachher: 1. Zahl 0, 2. Zahl 0"],
        absent: ["Für die 2. Zahl"],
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
        for (const words of entry.absent ?? []) {
            assert.ok(!drawn.words.includes(words), `${where}: "${words}" in ${drawn.words}`);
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

// The sentences on the slips, each program's every way to leave a number unread: the keys typed
// at each prompt that stands, and the sentences, in order, that name the number not read, or what
// the program took of a decimal; none where it read every number.
const unread = (name, why, first = false) =>
    `Für ${name} hat das Programm keine Zahl gelesen: ${why}` +
    (first ? " Danach hat es nichts mehr gelesen." : "");
const stood = (text, large = false) =>
    `Dort stand „${text}“${large ? ", zu groß für das Programm" : ""}.`;
const ENDED = "Dort war die Eingabe zu Ende.";
const wholeOf = (typed, taken) =>
    `Von „${typed}“ hat das Programm nur ${taken} gelesen: Es liest nur ganze Zahlen.`;
const FIRST = true;
const SLIPS = [
    ["teilung", ["abc"], [unread("die erste Zahl", stood("abc"), FIRST)]],
    ["teilung", ["17", "abc"], [unread("die zweite Zahl", stood("abc"))]],
    ["teilung", [["Control+KeyD"]], [unread("die erste Zahl", ENDED, FIRST)]],
    ["teilung", ["17", ["Control+KeyZ", "Enter"]], [unread("die zweite Zahl", ENDED)]],
    ["teilung", [["1", "7", "Control+KeyZ", "Enter"]], [unread("die zweite Zahl", ENDED)]],
    ["teilung", ["17", ["Control+KeyD"]], []],
    ["teilung", ["2147483648"], [unread("die erste Zahl", stood("2147483648", true), FIRST)]],
    ["teilung", ["17.5"], [wholeOf("17.5", 17), unread("die zweite Zahl", stood(".5"))]],
    ["teilung", ["17", "5.5"], [wholeOf("5.5", 5)]],
    ["teilung", ["17", "5,5"], [wholeOf("5,5", 5)]],
    ["teilung", ["17 5"], []],
    ["wechsel", ["-1.5"], [wholeOf("-1.5", -1), unread("die 2. Zahl", stood(".5"))]],
    ["wechsel", ["3", "a"], [unread("die 2. Zahl", stood("a"))]],
    ["wechsel", ["1e5"], [unread("die 2. Zahl", stood("e5"))]],
    ["wechsel", [["Control+KeyD"]], [unread("die 1. Zahl", ENDED, FIRST)]],
    ["wechsel", ["-2147483649"], [unread("die 1. Zahl", stood("-2147483649", true), FIRST)]],
    ["wechsel", ["-2147483648", "2147483647"], []],
    ["rechteck", ["abc"], [unread("die Länge", stood("abc"), FIRST)]],
    ["rechteck", ["3", "abc"], [unread("die Breite", stood("abc"))]],
    ["rechteck", ["3e"], [unread("die Länge", stood("3e"), FIRST)]],
    ["rechteck", [["Control+KeyZ", "Enter"]], [unread("die Länge", ENDED, FIRST)]],
    [
        "rechteck",
        ["3,5"],
        [
            "Von „3,5“ hat das Programm nur 3 gelesen: Es liest Kommazahlen nur mit Punkt.",
            unread("die Breite", stood(",5")),
        ],
    ],
    ["rechteck", ["2.5", "1e1"], []],
];

// Types each entry (a line, then Enter, or keys) once its prompt stands.
async function typeEntries(page, origin, program, entries) {
    await open(page, origin, program);
    await waitForAids(page);
    for (const [index, entry] of entries.entries()) {
        await waitForScreenText(page, prompt(program, index));
        await type(page, typeof entry === "string" ? [...entry, "Enter"] : entry);
    }
    await waitForScreenText(page, CLOSING);
}

async function checkSlips({ page, origin }) {
    for (const [program, entries, expected] of SLIPS) {
        await typeEntries(page, origin, program, entries);
        const told = await page.evaluate(() =>
            [...document.querySelectorAll("#result-aid > p")]
                .map(({ textContent }) => textContent)
                .filter((text) => /gelesen/.test(text)),
        );
        assert.deepEqual(told, expected, `${program} ${JSON.stringify(entries)}`);
    }
}

const hintLines = async (page) => (await entryHint(page)).lines;

// A decimal typed where the program reads another kind of number gets a hint while it is typed
// and after it was sent, beside the field; a line without one gets none, before and after it was
// sent. The program reads the lines as typed.
const DECIMAL_HINTS = {
    rechteck: { slips: [["2,5", "Kommazahlen mit Punkt: 2.5"]], none: ["2.5", "1e5", "-3", "3 4"] },
    teilung: {
        slips: [
            ["5.5", "Nur ganze Zahlen: 5"],
            ["5,5", "Nur ganze Zahlen: 5"],
            ["-1.5", "Nur ganze Zahlen: -1"],
        ],
        none: ["17", "-17", "17 5", "5."],
    },
};
DECIMAL_HINTS.wechsel = DECIMAL_HINTS.teilung;

async function checkDecimalHints({ page, origin }) {
    for (const [program, { slips, none }] of Object.entries(DECIMAL_HINTS)) {
        await open(page, origin, program);
        await waitForScreenText(page, prompt(program, 0));
        await waitForAids(page);
        for (const [typed, hint] of slips) {
            await type(page, [...typed]);
            assert.deepEqual(await entryHint(page), { lines: [hint], beside: true }, typed);
            await type(page, ["Control+KeyU"]);
        }
        for (const typed of none) {
            await type(page, [...typed]);
            assert.deepEqual(await hintLines(page), [], `${program}: a hint for ${typed}`);
            await type(page, ["Control+KeyU"]);
        }
        await type(page, ["3", "Enter"]);
        await waitForScreenText(page, prompt(program, 1));
        assert.deepEqual(await hintLines(page), [], `${program}: a hint after 3`);
        const [typed, hint] = slips[0];
        await type(page, [...typed, "Enter"]);
        await waitForScreenText(page, CLOSING);
        assert.deepEqual(await hintLines(page), [hint, "Zum Beenden Enter drücken."], program);
        const lines = await screen(page);
        assert.equal(lines[1], screenOf(prompts(program)[1], typed)[0], `${program}: as typed`);
    }
    const swapped = (await screen(page)).join("\n");
    assert.match(swapped, /Die 1\. Zahl lautet 3, die zweite Zahl lautet 5/, "wechsel: as read");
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
    { name: "the slips named: the number not read, what was read of a decimal", run: checkSlips },
    { name: "a decimal typed for another kind of number gets a hint", run: checkDecimalHints },
    { name: "after the end: the focus on restart, the keys disabled", run: checkEnd },
    { name: "390 px: 16 px console text, 44 px targets", run: checkPhoneSizes },
    { name: "the switch turns the pictures off, remembered", run: checkSwitch },
    {
        name: "dark scheme, reduced motion: contrast, nothing moves, axe-core",
        run: checkDarkAndStill,
        darkAndStill: true,
    },
];
