// A teacher's series as a link: opened in a fresh page, the practice mode of its exercise sets
// exactly its tasks in their order, without the choice of a level, plays them again, and leaves
// them for the choice; a change of the address to another series starts that one. A link's
// entries that are no tasks are named on the page as text: markup in them makes no element and
// runs no script, a list over the most tasks sets the first ones, a long address is refused.
import assert from "node:assert/strict";
import { seriesAddress, seriesFromAddress } from "../site/practice/series_address.js";
import { taskOf } from "../site/practice/tasks.js";
import { WAIT_MS } from "./fixtures.mjs";

const waitFor = (page, test, ...args) => page.waitForFunction(test, { timeout: WAIT_MS }, ...args);

const shownTask = (page) =>
    page.evaluate(() => ({
        title: document.getElementById("practice-title").textContent,
        entries: document.getElementById("practice-task")?.dataset.entries,
    }));

// A task decided by wrong answers, twice where the first is wrong, then the button that goes on.
async function decide(page) {
    for (let tries = 0; tries < 2; tries += 1) {
        await page.evaluate(() => {
            for (const field of document.querySelectorAll(".practice-answers input")) {
                field.value = "0,001";
            }
            document.querySelector(".practice-answers").requestSubmit();
        });
        await waitFor(page, () => document.querySelector("#practice-next, #practice-retry"));
        if (await page.evaluate(() => document.getElementById("practice-next"))) {
            break;
        }
    }
    // Pressed where it is: the page scrolls the decided task into view in the frame after, which a
    // click at the button's place may miss.
    await page.evaluate(() => document.getElementById("practice-next").click());
}

// The entries of each task the page sets, in order, to its summary.
async function playedEntries(page, count) {
    const played = [];
    for (let index = 0; index < count; index += 1) {
        const title = `Aufgabe ${index + 1} von ${count}`;
        await waitFor(page, (at) => document.getElementById("practice-title")?.textContent === at,
            title);
        played.push((await shownTask(page)).entries);
        await decide(page);
    }
    await waitFor(page, () => document.getElementById("practice-summary"));
    return played;
}

const LINKS = [
    ["rechteck", 3, [["2.5", "4"], ["3", "4"], ["12.25", "0.5"]]],
    ["teilung", 3, [["17", "5"], ["-23", "4"], ["0", "-7"]]],
    ["wechsel", 3, [["+5", "3"], [" 7", "12,3"], ["2147483647", "-2147483648"]]],
];

async function tasksOfLinks({ page, origin, screenshot }) {
    for (const [exercise, level, entries] of LINKS) {
        const tasks = entries.map((pair) => taskOf(exercise, level, pair));
        const address = seriesAddress(exercise, level, tasks);
        await page.goto("about:blank");
        await page.goto(`${origin}/${address}`);
        await waitFor(page, () => document.getElementById("practice-task"));
        const opened = await page.evaluate(() => ({
            title: document.getElementById("program-title").textContent,
            mode: document.querySelector("[data-mode][aria-current]")?.dataset.mode,
            levels: document.querySelectorAll("#practice-start").length,
            from: document.getElementById("practice-link")?.textContent,
            focused: document.activeElement === document.querySelector("#practice input"),
        }));
        const from = "Aufgaben von deiner Lehrkraft";
        const expected = { title: `Konsole: ${exercise}`, mode: "ueben", levels: 0, from };
        assert.deepEqual(opened, { ...expected, focused: true });
        if (exercise === "rechteck") {
            await screenshot("series-link-task");
        }
        const wanted = entries.map((pair) => pair.join("\n"));
        assert.deepEqual(await playedEntries(page, entries.length), wanted, exercise);
        const again = await page.$eval("#practice-again", (button) => button.textContent);
        assert.equal(again, "Noch einmal");
        await page.click("#practice-again");
        assert.deepEqual(await playedEntries(page, entries.length), wanted, `${exercise} again`);
        await page.click("#practice-level");
        await waitFor(page, () => document.getElementById("practice-start"));
        assert.equal(await page.evaluate(() => document.getElementById("practice-link")), null);
    }
    const other = "#wechsel/ueben?aufgaben=1:2,3:4";
    await page.evaluate((hash) => {
        location.hash = hash;
    }, other);
    await waitFor(page, () => document.getElementById("practice-task")?.dataset.entries === "1\n2");
    assert.equal((await shownTask(page)).title, "Aufgabe 1 von 2");
}

const markup = "<img src=x onerror=window.ran=1>";
const script = "%3Cscript%3Ewindow.ran%3D1%3C%2Fscript%3E";
const many = Array.from({ length: 14 }, (_, n) => `${n + 10}:3`).join(",");
const PROBLEM_LINKS = [
    `#teilung/ueben?aufgaben=17:0,${markup}:2,${script}:3,17:5,1e5:2,17:5`,
    `#teilung/ueben?stufe=9&aufgaben=${many}`,
    `#teilung/ueben?stufe=2&aufgaben=${"1".repeat(2000)}:1`,
];

const pageState = (page) =>
    page.evaluate(() => ({
        elements: document.querySelectorAll("img, script").length,
        ran: window.ran ?? null,
        problems: [...document.querySelectorAll("#practice-problems > li")].map((li) => ({
            text: li.textContent,
            children: li.childElementCount,
        })),
        title: document.getElementById("practice-title").textContent,
    }));

async function namedProblems({ page, origin, screenshot }) {
    await page.goto(`${origin}/#teilung/ueben`);
    await waitFor(page, () => document.getElementById("practice-start"));
    const { elements } = await pageState(page);
    for (const link of PROBLEM_LINKS) {
        await page.goto("about:blank");
        await page.goto(`${origin}/${link}`);
        await waitFor(page, () => document.getElementById("practice-problems"));
        const state = await pageState(page);
        const { problems, level, count } = seriesFromAddress(new URL(`${origin}/${link}`).hash);
        const title = level ? `Aufgabe 1 von ${count}` : "Üben: Stufe wählen";
        const expected = problems.map((text) => ({ text, children: 0 }));
        assert.deepEqual(state, { elements, ran: null, problems: expected, title }, link);
        if (link.includes(markup)) {
            const [, img, tag] = state.problems.map(({ text }) => text);
            assert.ok(img.startsWith("Aufgabe 2 („<img src=x onerror=window.ran=…“)"), img);
            assert.ok(tag.startsWith("Aufgabe 3 („<script>window.ran=1</script>:…“)"), tag);
            await screenshot("series-link-problems");
        }
    }
}

export const checks = [
    {
        name: "series link: its tasks set in order, in a fresh page",
        run: tasksOfLinks,
        ownContext: true,
    },
    { name: "series link: its problems named as text, no element made", run: namedProblems },
];
