// The practice mode ("Üben") by keyboard alone: a level chosen, a series of five tasks answered
// right at once, after a typical mistake and its hint, wrong twice, after an answer that is no
// number, and its summary. The right answers and the transcripts come from the programs run
// outside the page for each task's entries; the page's console stays hidden until a task is
// decided and then shows exactly the program's dialogue and the picture of its result. axe-core
// finds nothing, nothing scrolls sideways, and the page asks nothing of another origin.
import assert from "node:assert/strict";
import { judge } from "../site/practice/judging.js";
import { PHONE, WAIT_MS } from "./fixtures.mjs";
import { AXE_PATH } from "./site_server.mjs";
import { focusedId, open, type } from "./page.mjs";
import { judged, programAnswers } from "./practice_answers.mjs";

// Wrong answers a learner makes: numbers next to the right ones, the entries and what they give
// when added, multiplied, doubled or swapped.
function candidates(numbers, entries) {
    const [a, b] = entries.map(Number);
    const values = Object.values(numbers).map(Number);
    const near = values.flatMap((value) => [value + 1, value - 1]);
    const all = [a, b, a + b, 2 * a + b, a + 2 * b, a * b, a - b, b - a, ...values, ...near];
    return [...new Set(all)].filter(Number.isFinite).map(String);
}

// Answers to a task with a typical mistake the judging has a hint for, or null.
function mistaken(task, numbers, right) {
    const result = judged(task.exercise, numbers);
    for (const ask of task.asks) {
        for (const value of candidates(numbers, task.entries)) {
            const answers = { ...right, [ask]: value };
            const { right: correct, fields } = judge(task, answers, result);
            const hints = Object.values(fields).map(({ hint }) => hint).filter(Boolean);
            if (!correct && hints.length > 0) {
                return { answers, hints };
            }
        }
    }
    return null;
}

// The task on the screen, as the judging takes it, and the answer fields' decimals.
const shownTask = (page, program) =>
    page.evaluate((exercise) => {
        const fields = [...document.querySelectorAll("#practice input[data-answer]")];
        const decimals = Object.fromEntries(
            fields
                .filter((field) => field.dataset.decimals)
                .map((field) => [field.dataset.answer, Number(field.dataset.decimals)]),
        );
        return {
            exercise,
            entries: document.getElementById("practice-task").dataset.entries.split("\n"),
            asks: fields.map((field) => field.dataset.answer),
            decimals,
            text: document.getElementById("practice-task").textContent,
        };
    }, program);

// What of the console a learner sees, the console's lines, and the picture.
const consoleSeen = (page) =>
    page.evaluate(() => {
        const seen = (id) => document.getElementById(id).getClientRects().length > 0;
        const lines = [...document.querySelectorAll("#transcript > div")];
        return {
            seen: ["console", "transcript", "status", "spoken", "result-aid"].filter(seen),
            lines: lines.map((line) => line.textContent),
            picture: seen("result-aid") && document.querySelector("#result-aid > *") !== null,
        };
    });

// The verdict as heard and seen: its words, its sign's name, whether its colour is not the text's.
const verdictShown = (page) =>
    page.evaluate(() => {
        const verdict = document.getElementById("practice-verdict");
        const sign = verdict.querySelector("[role=img]");
        const words = sign?.parentElement;
        const colour = (element) => getComputedStyle(element).color;
        return {
            text: verdict.textContent,
            live: verdict.getAttribute("role") === "status" || verdict.hasAttribute("aria-live"),
            sign: sign ? `${sign.textContent} ${sign.getAttribute("aria-label")}` : null,
            coloured: Boolean(words) && colour(words) !== colour(verdict),
        };
    });

// A check's end: a new verdict, or a field that says why it was not judged.
async function waitForCheck(page, before) {
    await page.waitForFunction(
        (text) =>
            document.getElementById("practice-verdict").textContent !== text ||
            document.activeElement.getAttribute("aria-invalid") === "true",
        { timeout: WAIT_MS },
        before,
    );
}

// Types the answers into the fields by keyboard, from the field that has the focus on, the
// fields before it holding theirs already; each field's text is deleted first; Enter checks.
async function answer(page, task, answers) {
    const focused = await page.evaluate(() => document.activeElement.dataset.answer);
    assert.ok(task.asks.includes(focused), `the focus in ${focused}`);
    const from = task.asks.indexOf(focused);
    for (const ask of task.asks.slice(0, from)) {
        const kept = await page.$eval(`[data-answer=${ask}]`, (field) => field.value);
        assert.equal(kept, answers[ask], `the field ${ask} before the focus`);
    }
    for (const [index, ask] of task.asks.entries()) {
        if (index < from) {
            continue;
        }
        assert.equal(await page.evaluate(() => document.activeElement.dataset.answer), ask);
        const length = await page.evaluate(() => document.activeElement.value.length);
        await type(page, Array(length + 1).fill("Backspace"));
        await type(page, [...answers[ask]]);
        if (index < task.asks.length - 1) {
            await type(page, ["Tab"]);
        }
    }
    const before = await page.$eval("#practice-verdict", (verdict) => verdict.textContent);
    await type(page, ["Enter"]);
    await waitForCheck(page, before);
}

const scrollsSideways = (page) =>
    page.evaluate(() => document.documentElement.scrollWidth > innerWidth);

// axe-core's violations, and a page wider than the window, where the series stands.
async function audit(page, origin, where, found) {
    await page.addScriptTag({ url: `${origin}${AXE_PATH}` });
    const violations = await page.evaluate(async () => (await window.axe.run(document)).violations);
    for (const { id, nodes } of violations) {
        found.push(`${where}: ${id} (${nodes.map((node) => node.target).join(", ")})`);
    }
    if (await scrollsSideways(page)) {
        found.push(`${where}: the page scrolls sideways`);
    }
}

// The plan of a series: what each task's first try is. A task may have no typical mistake for its
// numbers: then it is answered right at once, and the series must have had one elsewhere.
const PLAN = ["right", "mistake", "wrongTwice", "noNumber", "mistake"];

// One task played as planned, by keyboard; gives the task and whether it was decided right.
async function playTask(context, program, plan, file) {
    const { page, origin } = context;
    const task = await shownTask(page, program);
    const where = `${program} ${task.entries.join(" ")}`;
    const { lines: expected, numbers, right } = await programAnswers(origin, file, task);
    const hidden = async (when) => {
        const { seen } = await consoleSeen(page);
        assert.deepEqual(seen, [], `${where}: the console is seen ${when}`);
    };
    await hidden("before the first try");
    const mistake = plan === "mistake" ? mistaken(task, numbers, right) : null;
    let decidedRight = true;
    if (plan === "noNumber") {
        await answer(page, task, { ...right, [task.asks[0]]: "abc" });
        const said = await page.evaluate(() => {
            const field = document.activeElement;
            const notes = field.getAttribute("aria-describedby").split(" ");
            return {
                field: field.dataset.answer,
                invalid: field.getAttribute("aria-invalid"),
                note: notes.map((id) => document.getElementById(id).textContent).join(" "),
                verdict: document.getElementById("practice-verdict").textContent,
            };
        });
        const expected = { field: task.asks[0], invalid: "true", note: said.note, verdict: "" };
        assert.deepEqual(said, expected, `${where}: no number`);
        assert.match(said.note, /keine Zahl/, `${where}: no number`);
        await hidden("after an answer that is no number");
    }
    if (mistake || plan === "wrongTwice") {
        const wrong = mistake?.answers ?? { ...right, [task.asks[0]]: `${right[task.asks[0]]}9` };
        await answer(page, task, wrong);
        assert.equal(await focusedId(page), "practice-verdict");
        const verdict = await verdictShown(page);
        assert.match(verdict.text, /Noch nicht richtig/, where);
        assert.equal(verdict.sign, "✗ Kreuz", where);
        for (const hint of mistake?.hints ?? []) {
            assert.ok(verdict.text.includes(hint), `${where}: the hint ${hint}`);
        }
        await hidden("after a wrong first try");
        await type(page, ["Tab", "Enter"]);
        if (plan === "wrongTwice") {
            await answer(page, task, wrong);
            decidedRight = false;
        }
    }
    if (decidedRight) {
        await answer(page, task, right);
    }
    assert.equal(await focusedId(page), "practice-verdict", where);
    const verdict = await verdictShown(page);
    assert.equal(verdict.live, true, `${where}: the verdict is announced`);
    assert.equal(verdict.sign, decidedRight ? "✓ Häkchen" : "✗ Kreuz", `${where}: the sign`);
    const words = decidedRight ? /^✓ Richtig/ : /^✗ Noch nicht richtig/;
    assert.match(verdict.text, words, `${where}: the verdict's words`);
    assert.equal(verdict.coloured, true, `${where}: the verdict's colour`);
    if (!decidedRight) {
        const prompted = expected.filter((line) => /^Eingabe/.test(line)).length;
        const sentences = expected.slice(prompted, -1).filter((line) => line.trim());
        assert.ok(verdict.text.includes(`So rechnet das Programm:${sentences.join("")}`), where);
    }
    const shown = await consoleSeen(page);
    assert.deepEqual(shown.lines, expected, `${where}: the console's lines`);
    assert.ok(shown.picture, `${where}: the picture of the result`);
    return { task, right: decidedRight, hinted: mistake !== null };
}

// Resources the page fetched and the policy's refusals, from when the watch was set.
const watchRequests = (page) =>
    page.evaluate(() => {
        window.refused = [];
        document.addEventListener("securitypolicyviolation", (event) =>
            window.refused.push(event.blockedURI),
        );
    });

const requested = (page) =>
    page.evaluate(() => ({
        urls: performance.getEntriesByType("resource").map((entry) => entry.name),
        refused: window.refused,
    }));

const shows = (page, selector) =>
    page.waitForFunction(
        (wanted) => document.querySelector(wanted)?.getClientRects().length > 0,
        { timeout: WAIT_MS },
        selector,
    );

// From free use by keyboard: Shift-Tab from the console's field to the mode "Üben", the level
// chosen by the arrow keys, a series played as planned, its summary.
async function playSeries(context, { program, width, level }) {
    const { page, origin } = context;
    const found = [];
    await page.setViewport(width < 1000 ? { ...PHONE, width } : { width, height: 900 });
    await open(page, origin, program);
    await page.waitForFunction(() => document.activeElement.id === "line", { timeout: WAIT_MS });
    await watchRequests(page);
    await type(page, ["Shift+Tab"]);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.mode), "ueben");
    await type(page, ["Enter"]);
    await shows(page, "#practice-start");
    const modes = await page.evaluate(() =>
        [...document.querySelectorAll("[data-mode]")].map((link) => link.ariaCurrent),
    );
    assert.deepEqual(modes, [null, "page"], "the mode links' aria-current");
    await audit(page, origin, `${program} at ${width} px, the levels`, found);
    await type(page, ["Tab", ...Array(level - 1).fill("ArrowRight"), "Tab", "Enter"]);
    await shows(page, "#practice-task");
    const stored = await page.evaluate(() => localStorage.getItem("rechenuebungen-stufe"));
    assert.equal(stored, String(level), "the level stored");
    const file = await page.$eval(`nav a[data-program="${program}"]`, (link) => link.dataset.file);
    const outcomes = [];
    for (const [index, plan] of PLAN.entries()) {
        const heading = await page.$eval("#practice-title", (title) => title.textContent);
        assert.equal(heading, `Aufgabe ${index + 1} von ${PLAN.length}`);
        outcomes.push(await playTask(context, program, plan, file));
        if (index === 1) {
            await audit(page, origin, `${program} at ${width} px, a task decided`, found);
        }
        await type(page, ["Tab", "Enter"]);
    }
    await shows(page, "#practice-summary");
    const summary = await page.evaluate(() => ({
        count: document.querySelector("#practice-summary p").textContent,
        lines: [...document.querySelectorAll("#practice-summary li")].map((li) => li.textContent),
        focused: document.activeElement.id,
    }));
    assert.ok(outcomes.some(({ hinted }) => hinted), "no typical mistake in the series");
    const right = outcomes.filter((outcome) => outcome.right).length;
    assert.equal(summary.count, `${right} von ${PLAN.length} Aufgaben richtig`);
    assert.equal(summary.focused, "practice-title");
    summary.lines.forEach((line, index) => {
        const { task, right: correct } = outcomes[index];
        assert.ok(line.startsWith(`${task.text} Deine Antwort: `), line);
        assert.ok(line.endsWith(correct ? "✓ richtig" : "✗ nicht richtig"), line);
    });
    await audit(page, origin, `${program} at ${width} px, the summary`, found);
    assert.deepEqual(found, []);
    const { urls, refused } = await requested(page);
    const foreign = urls.filter((url) => new URL(url).origin !== origin);
    assert.deepEqual({ foreign, refused }, { foreign: [], refused: [] }, "another origin asked");
    return `${urls.length} requests, all to ${origin}`;
}

// A 1280 x 720 window at 200 % zoom, and a phone's 320 px.
const SMALL = [
    { width: 640, height: 360, deviceScaleFactor: 2 },
    { width: 320, height: 568 },
];
// The side of the least touch target, in CSS pixels; how near the window's top the verdict stands
// when the window holds nothing more below it.
const TARGET_PX = 44;
const TOP_PX = 24;

// What of a task the window shows: the verdict's box, the next button's, those of the program's
// result lines in the console; the view's controls and the mode links under a target's size; the
// focus, and whether the page scrolls sideways.
const taskInView = (page, resultLines) =>
    page.evaluate(
        (wanted, least) => {
            const box = (element) => {
                const { top, bottom, width, height } = element?.getBoundingClientRect() ?? {};
                return element ? { top, bottom, width, height } : null;
            };
            const lines = [...document.querySelectorAll("#transcript > div")];
            const line = (text) => lines.findLast((each) => each.textContent === text);
            const root = document.documentElement;
            const controls = document.querySelectorAll("#practice :is(button, input), [data-mode]");
            const small = [...controls]
                .map((control) => [control.id || control.textContent, box(control)])
                .filter(([, { width, height }]) => width > 0 && Math.min(width, height) < least)
                .map(([name, { width, height }]) => `${name}: ${width} x ${height}`);
            return {
                height: innerHeight,
                sideways: root.scrollWidth > root.clientWidth,
                focused: document.activeElement.id,
                verdict: box(document.getElementById("practice-verdict")),
                next: box(document.getElementById("practice-next")),
                lines: wanted.map((text) => box(line(text))),
                small,
            };
        },
        resultLines,
        TARGET_PX,
    );

// After a check, two frames on, the verdict has the focus and is in view, nothing scrolls sideways
// and each control is a target; once the task is decided the next button is in view too, and each
// of the program's result lines, but where the window, the verdict at its top, holds no more.
async function checkTaskInView(page, resultLines, decided, where) {
    await page.evaluate(
        () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
    );
    const view = await taskInView(page, decided ? resultLines : []);
    const at = `${where}: ${JSON.stringify(view)}`;
    const within = (box) => box && box.top > -1 && box.bottom < view.height + 1;
    assert.equal(view.focused, "practice-verdict", at);
    assert.ok(within(view.verdict), `the verdict away at ${at}`);
    assert.equal(view.sideways, false, `the page scrolls sideways at ${at}`);
    assert.deepEqual(view.small, [], `targets under ${TARGET_PX} px at ${at}`);
    if (decided) {
        assert.ok(within(view.next), `the next button away at ${at}`);
        const full = view.verdict.top < TOP_PX;
        view.lines.forEach((line, index) =>
            assert.ok(within(line) || (full && line.top > -1), `${resultLines[index]} at ${at}`),
        );
    }
}

// In each exercise at each small size: a wrong first try (with a typical mistake where there is
// one), the task decided wrong by the second, and the next decided right, each in view.
async function checkSmallWindows({ page, origin, screenshot }, scheme) {
    for (const size of SMALL) {
        await page.setViewport(size);
        for (const program of ["rechteck", "teilung", "wechsel"]) {
            await open(page, origin, `${program}/ueben`);
            await shows(page, "#practice-start");
            await page.evaluate(() => {
                document.querySelector("[name=stufe][value='3']").checked = true;
                document.getElementById("practice-start").click();
            });
            await shows(page, "#practice-task");
            const link = `[data-program="${program}"]`;
            const file = await page.$eval(link, (element) => element.dataset.file);
            for (const first of ["mistake", "right"]) {
                const task = await shownTask(page, program);
                const where = `${size.width} px, ${program} ${task.entries.join(" ")}`;
                const shown = { ...task, exercise: program };
                const { lines, numbers, right } = await programAnswers(origin, file, shown);
                const prompted = lines.filter((line) => /^Eingabe/.test(line)).length;
                const results = lines.slice(prompted, -1).filter((line) => line.trim());
                const shot = (state) =>
                    screenshot(`practice-${size.width}px-${program}-${state}-${scheme}`);
                if (first === "mistake") {
                    const [ask] = task.asks;
                    const wrong = mistaken(task, numbers, right)?.answers ?? {
                        ...right,
                        [ask]: `${right[ask]}9`,
                    };
                    await answer(page, task, wrong);
                    await checkTaskInView(page, results, false, `${where}, a wrong first try`);
                    await shot("hint");
                    await type(page, ["Tab", "Enter"]);
                    await answer(page, task, wrong);
                    await checkTaskInView(page, results, true, `${where}, decided wrong`);
                    await shot("wrong");
                    await type(page, ["Tab", "Enter"]);
                    await shows(page, "#practice-task");
                } else {
                    await answer(page, task, right);
                    await checkTaskInView(page, results, true, `${where}, decided right`);
                    await shot("right");
                }
            }
        }
    }
}

// Each exercise at a level and a width of its own, in the light and the dark scheme.
const SERIES = [
    { program: "rechteck", level: 3, width: 1280 },
    { program: "teilung", level: 3, width: 390, darkAndStill: true },
    { program: "wechsel", level: 3, width: 320 },
    { program: "rechteck", level: 2, width: 390, darkAndStill: true },
    { program: "wechsel", level: 2, width: 1280, darkAndStill: true },
    { program: "teilung", level: 1, width: 390 },
];

export const checks = [
    ...SERIES.map((series) => ({
        name:
            `practice: ${series.program}'s series of level ${series.level} by keyboard at ` +
            `${series.width} px${series.darkAndStill ? ", dark" : ""}`,
        run: (context) => playSeries(context, series),
        darkAndStill: series.darkAndStill,
    })),
    ...["light", "dark"].map((scheme) => ({
        name: `practice at 200 % zoom and 320 px: verdict, next task and result in view, ${scheme}`,
        run: (context) => checkSmallWindows(context, scheme),
        darkAndStill: scheme === "dark",
    })),
];
