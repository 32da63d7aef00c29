// "Aufgaben für die Klasse", the teacher's form, by keyboard alone: its module not loaded before
// it is asked for; a series drawn, one task changed, one removed, one added by typing; the link
// holds exactly the valid tasks, an invalid entry typed is named at its field and left out; the
// link copied (the clipboard, or the text selected where the page may not write it); the QR code
// of the series, read by zbarimg from a screenshot, is the link; Escape closes the code, then the
// form, the focus back where each was opened; the link, opened in a fresh page, sets the same
// tasks in the practice mode, and the worksheet's link shows them on the sheet. In both schemes,
// at 390 px, at 200 % zoom and on a desktop: axe-core finds nothing on the open form, the dialog
// is within the window without sideways scrolling, and its controls are targets of 44 px.
import assert from "node:assert/strict";
import { seriesAddress } from "../site/practice/series_address.js";
import { readScreenshot } from "./address_code.mjs";
import { WAIT_MS, prompt } from "./fixtures.mjs";
import { AXE_PATH } from "./site_server.mjs";
import { focusedId, type, waitForScreenText } from "./page.mjs";

const ON_DEMAND = /series_form\.[0-9a-f]+\.js/;
const TARGET_PX = 44;
const waitFor = (page, test, ...args) => page.waitForFunction(test, { timeout: WAIT_MS }, ...args);

const focus = (page, selector) =>
    page.evaluate((chosen) => {
        const element = document.querySelector(chosen);
        element.focus();
        element.select?.();
    }, selector);

// Text typed into the focused field, a key at a time.
const typeText = (page, text) => type(page, [...text]);

// The form as it stands: each row's entries, labels, invalid marks and problem; the link and
// the links that open it; the status; the focused element.
const formState = (page) =>
    page.evaluate(() => {
        const rows = [...document.querySelectorAll("#series-tasks > li")].map((row) => {
            const inputs = [...row.querySelectorAll("input.series-entry")];
            return {
                entries: inputs.map((input) => input.value),
                labels: inputs.map((input) => input.labels[0].textContent),
                invalid: inputs.map((input) => input.getAttribute("aria-invalid")),
                problem: row.querySelector(".series-problem").textContent,
                described: inputs.every((input) =>
                    input.getAttribute("aria-describedby")?.split(" ").includes(
                        row.querySelector(".series-problem").id,
                    ),
                ),
            };
        });
        const element = (id) => document.getElementById(id);
        return {
            rows,
            link: element("series-link").textContent,
            open: element("series-open").href,
            worksheet: element("series-worksheet").href,
            status: element("series-status").textContent,
            exercise: element("series-exercise").value,
            level: element("series-level").value,
        };
    });

async function openForm(page, origin) {
    await page.goto("about:blank");
    await page.goto(`${origin}/#teilung`);
    await waitForScreenText(page, prompt("teilung", 0));
    const loaded = await page.evaluate(() =>
        performance.getEntriesByType("resource").map((entry) => entry.name),
    );
    assert.deepEqual(loaded.filter((name) => ON_DEMAND.test(name)), [], "loaded before asked for");
    await focus(page, "#compose-series");
    await type(page, ["Enter"]);
    await waitFor(page, () => document.getElementById("series-form")?.open);
    assert.equal(await focusedId(page), "series-form-title");
}

// The row's entries replaced by typing.
async function typeRow(page, row, entries) {
    await focus(page, `#series-tasks > li:nth-child(${row}) input`);
    await typeText(page, entries[0]);
    await type(page, ["Tab"]);
    await page.evaluate(() => document.activeElement.select());
    await typeText(page, entries[1]);
    await type(page, ["Tab"]);
}

async function press(page, selector) {
    await focus(page, selector);
    await type(page, ["Enter"]);
}

// A series drawn, task 2 changed, task 3 removed, a task added and an invalid one typed.
async function compose(page) {
    await page.$eval("#series-count", (count) => {
        count.value = "";
        count.focus();
    });
    await typeText(page, "4");
    await press(page, "#series-draw");
    const drawn = (await formState(page)).rows.map(({ entries }) => entries);
    assert.equal(drawn.length, 4);
    await typeRow(page, 2, ["997", "13"]);
    await press(page, "#series-tasks > li:nth-child(3) .series-remove");
    const next = await page.evaluate(
        () => document.activeElement === document.querySelector("li:nth-child(3) .series-remove"),
    );
    assert.ok(next, "the focus not on the next task's remove button");
    await press(page, "#series-add");
    assert.match(await focusedId(page), /^series-entry-/);
    await typeText(page, "-45");
    await type(page, ["Tab"]);
    await typeText(page, "8");
    await press(page, "#series-add");
    await typeText(page, "12");
    await type(page, ["Tab"]);
    await typeText(page, "0");
    await type(page, ["Tab"]);
    return [drawn[0], ["997", "13"], drawn[3], ["-45", "8"]];
}

function checkComposed(state, tasks, origin) {
    const hash = seriesAddress("teilung", 1, tasks.map((entries) => ({ entries })));
    const address = `${origin}/${hash}`;
    assert.deepEqual(
        [state.link, state.open, state.worksheet],
        [address, address, address.replace("/ueben?", "/arbeitsblatt?")],
    );
    assert.deepEqual(state.rows.map(({ entries }) => entries), [...tasks, ["12", "0"]]);
    state.rows.forEach(({ labels, invalid, problem, described }, index) => {
        const number = `Aufgabe ${index + 1}`;
        assert.deepEqual(labels, [`${number}, Zahl`, `${number}, geteilt durch`]);
        const last = index === tasks.length;
        assert.deepEqual(invalid, last ? ["false", "true"] : ["false", "false"], number);
        assert.ok(described, number);
        if (last) {
            assert.match(problem, /^geteilt durch: .*0/, number);
        } else {
            assert.equal(problem, "", number);
        }
    });
    assert.equal(state.status, "4 Aufgaben im Link; nicht darin: Aufgabe 5.");
}

// The copy by the clipboard, and where the page may not write it, by the text selected.
async function checkCopy(page, link) {
    for (const refused of [false, true]) {
        await page.evaluate((refuse) => {
            const writeText = (text) => {
                window.copied = text;
                return refuse ? Promise.reject(new Error("not allowed")) : Promise.resolve();
            };
            const clipboard = { value: { writeText }, configurable: true };
            Object.defineProperty(navigator, "clipboard", clipboard);
            getSelection().removeAllRanges();
        }, refused);
        await press(page, "#series-copy");
        const said = refused ? "Link markiert: mit Strg+C kopieren" : "Link kopiert";
        await waitFor(
            page,
            (text) => document.getElementById("series-status").textContent === text,
            said,
        );
        const { copied, selected } = await page.evaluate(() => ({
            copied: window.copied,
            selected: getSelection().toString(),
        }));
        assert.deepEqual({ copied, selected }, { copied: link, selected: refused ? link : "" });
    }
}

async function checkCode(page, link, screenshot) {
    await press(page, "#series-qr");
    await waitFor(page, () => document.getElementById("address-code")?.open);
    await screenshot("series-form-code");
    const { read } = await readScreenshot(page);
    assert.equal(read, link, "the QR code");
    const shown = await page.$eval("#address-code .address", (element) => element.textContent);
    assert.equal(shown, link);
    await type(page, ["Escape"]);
    await waitFor(page, () => !document.getElementById("address-code").open);
    assert.equal(await focusedId(page), "series-qr");
    assert.ok(await page.evaluate(() => document.getElementById("series-form").open));
    await type(page, ["Escape"]);
    await waitFor(page, () => !document.getElementById("series-form").open);
    assert.equal(await focusedId(page), "compose-series");
}

// The tasks the practice mode sets for the link, each decided by a wrong answer, in order.
async function practised(page, link, count) {
    await page.goto("about:blank");
    await page.goto(link);
    const played = [];
    for (let index = 1; index <= count; index += 1) {
        const title = `Aufgabe ${index} von ${count}`;
        await waitFor(
            page,
            (at) => document.getElementById("practice-title")?.textContent === at,
            title,
        );
        played.push(await page.$eval("#practice-task", (task) => task.dataset.entries));
        await page.evaluate(() => {
            for (const field of document.querySelectorAll(".practice-answers input")) {
                field.value = "0,001";
            }
        });
        while (!(await page.evaluate(() => Boolean(document.getElementById("practice-next"))))) {
            await page.evaluate(() => document.querySelector(".practice-answers").requestSubmit());
            await waitFor(page, () => document.querySelector("#practice-next, #practice-retry"));
        }
        // Pressed where it is: the page scrolls the decided task into view in the frame after.
        await page.evaluate(() => document.getElementById("practice-next").click());
    }
    return played;
}

async function sheetTasks(page, address) {
    await page.goto("about:blank");
    await page.goto(address);
    await waitFor(page, () => document.querySelector(".worksheet-tasks li[data-entries]"));
    return page.evaluate(() =>
        [...document.querySelectorAll(".worksheet-tasks li[data-entries]")].map(
            (task) => task.dataset.entries,
        ),
    );
}

async function composedSeries({ page, origin, screenshot }) {
    await openForm(page, origin);
    const tasks = await compose(page);
    const state = await formState(page);
    checkComposed(state, tasks, origin);
    await screenshot("series-form-composed");
    await checkCopy(page, state.link);
    await checkCode(page, state.link, screenshot);
    const wanted = tasks.map((entries) => entries.join("\n"));
    assert.deepEqual(await practised(page, state.link, tasks.length), wanted, "practised");
    assert.deepEqual(await sheetTasks(page, state.worksheet), wanted, "on the worksheet");
}

const SIZES = [
    { width: 390, height: 844 },
    { width: 640, height: 400, deviceScaleFactor: 2 },
    { width: 1280, height: 800 },
];

// What of the open form is amiss at a size: axe-core's violations, a dialog beyond the window or
// scrolling sideways, a control smaller than a target.
const amiss = (page) =>
    page.evaluate(async (least) => {
        const dialog = document.getElementById("series-form");
        const found = (await window.axe.run(dialog)).violations.map(
            ({ id, nodes }) => `${id} (${nodes.map((node) => node.target).join(", ")})`,
        );
        const { left, right } = dialog.getBoundingClientRect();
        if (left < 0 || right > innerWidth || dialog.scrollWidth > dialog.clientWidth) {
            found.push(`the dialog ${left}..${right} of ${innerWidth}, ${dialog.scrollWidth}`);
        }
        for (const control of dialog.querySelectorAll("button, input, select, a")) {
            const { width, height } = control.getBoundingClientRect();
            if (width < least || height < least) {
                found.push(`${control.id || control.className} ${width} x ${height}`);
            }
        }
        return found;
    }, TARGET_PX);

const auditForm = (scheme) => async ({ page, origin, screenshot }) => {
    const found = [];
    for (const size of SIZES) {
        await page.setViewport(size);
        await openForm(page, origin);
        await press(page, "#series-add");
        await typeText(page, "1e5");
        await type(page, ["Tab"]);
        await page.addScriptTag({ url: `${origin}${AXE_PATH}` });
        found.push(...(await amiss(page)).map((each) => `${size.width} px: ${each}`));
        await screenshot(`series-form-${size.width}-${scheme}`);
    }
    assert.deepEqual(found, []);
};

export const checks = [
    {
        name: "series form: composed by keyboard, its link, copy, QR code and tasks",
        run: composedSeries,
    },
    ...["light", "dark"].map((scheme) => ({
        name: `series form: axe-core, within the window, 44 px targets, ${scheme} scheme`,
        run: auditForm(scheme),
        darkAndStill: scheme === "dark",
    })),
];
