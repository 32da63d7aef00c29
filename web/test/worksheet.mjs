// The worksheet of a series of 12 tasks (#NAME/arbeitsblatt?stufe=N&anzahl=12), in each exercise:
// its answers are the numbers the program writes for each task's entries, run outside the page
// under node's WASI; the console is not seen. Printed to PDF (A4, as its style sheet asks) where
// the driver can print, Chromium's and Firefox's, it has exactly two pages; and where Debian's
// poppler-utils are there, pdftotext finds every task's text on page 1 and every answer on page
// 2, and zbarimg reads the series' practice address off page 1's picture at 200 dpi. WebKit's
// driver can neither print nor emulate print media: there, as everywhere, the sheet's structure
// is checked, its 12 tasks, the answers after a page break, and the style sheet's print rules.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { inflateSync } from "node:zlib";
import { FIELDS } from "../site/practice/tasks.js";
import { seriesAddress } from "../site/practice/series_address.js";
import { WAIT_MS } from "./fixtures.mjs";
import { consoleRun, programNumbers } from "./practice_answers.mjs";

const run = promisify(execFile);
const SERIES = [
    { exercise: "rechteck", level: 3 },
    { exercise: "teilung", level: 3 },
    { exercise: "wechsel", level: 3 },
    { exercise: "rechteck", level: 2 },
];
const COUNT = 12;
const POPPLER = run("pdftotext", ["-v"]).then(
    () => true,
    () => false,
);

// The number of pages of a PDF: its page objects, in plain text or in compressed object streams.
function pageCount(pdf) {
    const raw = Buffer.from(pdf).toString("latin1");
    const texts = [raw];
    for (const { index, 0: start } of raw.matchAll(/stream\r?\n/g)) {
        const from = index + start.length;
        try {
            texts.push(inflateSync(pdf.subarray(from, raw.indexOf("endstream", from))).toString());
        } catch {
            // A stream of another filter holds no page object.
        }
    }
    return texts.join("\n").match(/\/Type\s*\/Page(?![A-Za-z])/g)?.length ?? 0;
}

const words = (text) => text.replace(/\s+/g, " ").trim();

// The sheet as the page shows it, once every task's answer is there.
async function sheet(page, origin, { exercise, level }) {
    await page.goto("about:blank");
    await page.goto(`${origin}/#${exercise}/arbeitsblatt?stufe=${level}&anzahl=${COUNT}`);
    await page.waitForFunction(() => document.querySelector("#worksheet[data-solved]"), {
        timeout: WAIT_MS * 2,
    });
    return page.evaluate(() => {
        const all = (selector) => [...document.querySelectorAll(selector)];
        const seen = (element) => element.getClientRects().length > 0;
        return {
            tasks: all(".worksheet-tasks li[data-entries]").map((li) => ({
                entries: li.dataset.entries.split("\n"),
                text: li.querySelector("p").textContent,
            })),
            answers: all(".worksheet-answers > ol > li").map((li) => li.firstChild.textContent),
            consoleSeen: ["console", "status", "restart"].filter((id) =>
                seen(document.getElementById(id)),
            ),
            breakBefore: getComputedStyle(document.querySelector(".worksheet-answers"))
                .breakBefore,
            qr: document.querySelector("svg.worksheet-qr") !== null,
        };
    });
}

// The answers the sheet must give: the program's numbers for each task, with a decimal comma.
async function programAnswers(origin, exercise, file, tasks, asks) {
    const answers = [];
    for (const { entries } of tasks) {
        const { lines } = await consoleRun(origin, file, entries);
        const numbers = programNumbers(exercise, lines);
        const shown = asks.map((ask) => `${FIELDS[ask]}: ${numbers[ask].replace(".", ",")}`);
        answers.push(shown.join(", "));
    }
    return answers;
}

const ASKS = {
    rechteck: (level) => ["area", "perimeter", ...(level === 3 ? ["diagonal"] : [])],
    teilung: () => ["quotient", "remainder"],
    wechsel: () => ["first", "second"],
};

// The style sheet's print rules as the engine parsed them: the selectors hidden in print, and
// the page's size.
const printRules = (page) =>
    page.evaluate(() => {
        const sheet = [...document.styleSheets].find((each) =>
            each.href?.includes("worksheet"),
        );
        const rules = [...sheet.cssRules];
        const print = rules.filter((rule) => rule.media?.mediaText === "print");
        const hidden = print
            .flatMap((rule) => [...rule.cssRules])
            .filter((rule) => rule.style?.display === "none")
            .flatMap((rule) => rule.selectorText.split(",").map((each) => each.trim()));
        const size = rules.find((rule) => rule instanceof CSSPageRule)?.style.size.toLowerCase();
        const lost = hidden.length === 0 ? ["nothing hidden"] : [];
        for (const selector of ["body > header", "main > nav", ".worksheet-tools"]) {
            if (!hidden.includes(selector)) {
                lost.push(selector);
            }
        }
        return { size, lost };
    });

// pdftotext's text of one page of the PDF, and zbarimg's reading of its picture.
async function paper(pdf) {
    const folder = await mkdtemp(join(tmpdir(), "worksheet-"));
    try {
        const file = join(folder, "sheet.pdf");
        await writeFile(file, pdf);
        const text = async (number) =>
            words((await run("pdftotext", ["-f", number, "-l", number, file, "-"])).stdout);
        const pages = [await text("1"), await text("2")];
        await run("pdftoppm", ["-f", "1", "-l", "1", "-r", "200", "-png", file, join(folder, "p")]);
        const picture = join(folder, "p-1.png");
        const { stdout } = await run("zbarimg", ["--raw", "-q", picture]).catch(() => ({
            stdout: "",
        }));
        return { pages, code: stdout.trim(), picture: await readFile(picture) };
    } finally {
        await rm(folder, { recursive: true });
    }
}

async function checkSheet({ page, origin, screenshot, can }, series) {
    const { exercise, level } = series;
    const where = `${exercise} level ${level}`;
    const shown = await sheet(page, origin, series);
    const file = await page.$eval(`nav a[data-program="${exercise}"]`, (a) => a.dataset.file);
    assert.equal(shown.tasks.length, COUNT, `${where}: the tasks`);
    assert.deepEqual(shown.consoleSeen, [], `${where}: the console is seen`);
    assert.equal(shown.breakBefore, "page", `${where}: the answers' page break`);
    assert.ok(shown.qr, `${where}: the QR code`);
    const asks = ASKS[exercise](level);
    const expected = await programAnswers(origin, exercise, file, shown.tasks, asks);
    assert.deepEqual(shown.answers, expected, `${where}: the answers`);
    const rules = await printRules(page);
    assert.deepEqual(rules, { size: "a4", lost: [] }, `${where}: the print rules`);
    await screenshot(`worksheet-${exercise}-${level}`);
    if (!can("print")) {
        return "printed: not by this driver; the structure and print rules checked";
    }
    const pdf = Buffer.from(await page.pdf({ preferCSSPageSize: true }));
    assert.equal(pageCount(pdf), 2, `${where}: the PDF's pages`);
    if (!(await POPPLER)) {
        return "2 pages printed; pdftotext and pdftoppm (poppler-utils) missing: text, QR unread";
    }
    const { pages, code } = await paper(pdf);
    const address = new URL(seriesAddress(exercise, level, shown.tasks), `${origin}/`).href;
    for (const { text } of shown.tasks) {
        assert.ok(pages[0].includes(words(text)), `${where}: page 1 has ${text}`);
    }
    for (const answer of expected) {
        assert.ok(pages[1].includes(answer), `${where}: page 2 has ${answer}`);
        assert.ok(!pages[0].includes(answer), `${where}: page 1 shows the answer ${answer}`);
    }
    assert.equal(code, address, `${where}: the QR code on paper`);
    return `2 pages, their text and the QR code on paper read`;
}

export const checks = SERIES.map((series) => ({
    name: `worksheet: ${series.exercise} level ${series.level}, ${COUNT} tasks on one A4 sheet`,
    run: (context) => checkSheet(context, series),
}));
