// The pictures fit every result the programs write: a table of results from both ends of each
// program's numbers, each picture at a phone's widths and a projector's, every text of it inside
// the picture and apart from the others, the exchange's numbers inside their boxes, and where no
// picture can show a result, the sentences within the page's width. And the drawing says what its
// texts say: the rectangle's labels by the sides they name, its unit squares inside its outline,
// the number line at one scale or marked as not to scale, its lines at 3:1 contrast.
import assert from "node:assert/strict";
import { lowContrasts, runCase } from "./learning_aids.mjs";

const WIDTHS = [1280, 390, 320];
const NOT_TO_SCALE = "nicht maßstäblich";
// Less than a pixel: what engines round.
const SLACK = 0.5;

// Each result as typed: a program and its two lines. Every one is drawn.
const CASES = [
    ["rechteck", "0.1", "0.2"],
    ["rechteck", "3", "4"],
    ["rechteck", "7", "2"],
    ["rechteck", "20", "20"],
    ["rechteck", "1", "40"],
    ["rechteck", "1234.5678", "1"],
    ["rechteck", "1234.5678", "1234.5677"],
    ["rechteck", "1e-20", "1e-20"],
    ["rechteck", "0.0000000000000000000001", "0.0000000000000000000001"],
    ["rechteck", "1e19", "1e19"],
    ["rechteck", "1e20", "1e20"],
    ["rechteck", "3.4e38", "1"],
    ["rechteck", "1", "3.4e38"],
    ["rechteck", "123456789012345678901234", "0.000000000000000000001"],
    ["rechteck", "0", "1e-40"],
    ["rechteck", "123456789012345678901234", "0"],
    ["rechteck", "0.0000000000000000000000", "5"],
    ["teilung", "17", "5"],
    ["teilung", "60", "5"],
    ["teilung", "59", "60"],
    ["teilung", "-17", "5"],
    ["teilung", "100", "7"],
    ["teilung", "2147483647", "2"],
    ["teilung", "2147483647", "1"],
    ["teilung", "2147483647", "300000000"],
    ["teilung", "2147483647", "-2147483648"],
    ["teilung", "-2147483648", "1"],
    ["teilung", "-2147483648", "2147483647"],
    ["teilung", "-2147483648", "-2147483647"],
    ["teilung", "-2147483647", "-1"],
    ["wechsel", "3", "8"],
    ["wechsel", "-2147483648", "2147483647"],
    ["wechsel", "2147483647", "-2147483648"],
    ["wechsel", "-2147483648", "-2147483648"],
];
// Results no picture can show: sentences in its place, within the page's width.
const SENTENCES = [
    ["rechteck", "-3.4e38", "-3.4e38"],
    ["rechteck", "-1e-40", "1e-40"],
    ["rechteck", "1e39", "0"],
    ["teilung", "-2147483648", "-1"],
];

// The picture as it stands: the boxes of its texts on the screen, and in the picture's own units
// the parts whose places the checks compare; or where there is none, the sentences' boxes.
const readPicture = (page) =>
    page.evaluate(async (slack) => {
        const aid = document.getElementById("result-aid");
        await Promise.all(aid.getAnimations({ subtree: true }).map((moving) => moving.finished));
        const picture = aid.querySelector("svg");
        if (!picture) {
            const { left, right } = aid.getBoundingClientRect();
            const wide = [...aid.children].filter(
                (sentence) =>
                    sentence.scrollWidth > sentence.clientWidth ||
                    sentence.getBoundingClientRect().right > right + slack ||
                    sentence.getBoundingClientRect().left < left - slack,
            );
            return { sentences: aid.childElementCount, wide: wide.length };
        }
        const ownBox = (element) => {
            const { x, y, width, height } = element.getBBox();
            return { x, y, width, height };
        };
        // The box of what is filled, without the halo some engines count in a text's client box.
        const screenBox = (element) => {
            const { x, y, width, height } = element.getBBox();
            const { a, d, e, f } = element.getScreenCTM();
            const [left, top] = [e + a * x, f + d * y];
            return { left, top, right: left + a * width, bottom: top + d * height };
        };
        const all = (selector) => [...picture.querySelectorAll(selector)];
        const numbers = (element) => element.getAttribute("d").match(/-?[\d.]+/g).map(Number);
        const rest = picture.querySelector(".aid-rest-line");
        const outline = picture.querySelector(".aid-outline:not(.aid-sample)");
        return {
            frame: picture.getBoundingClientRect().toJSON(),
            texts: all("text").map((text) => ({ text: text.textContent, ...screenBox(text) })),
            places: all(".aid-place").map((place) => ({
                box: screenBox(place.querySelector("rect")),
                content: screenBox(place.querySelector("text")),
            })),
            description: picture.querySelector("desc").textContent,
            sides: all("text")
                .filter((text) => /^[ab] = /.test(text.textContent))
                .map((text) => ({ text: text.textContent, ...ownBox(text) })),
            outline: outline && ownBox(outline),
            units: all(".aid-unit").map(ownBox),
            jumps: all(".aid-jump").map((jump) => {
                const [from, , , , to] = numbers(jump);
                return Math.abs(to - from);
            }),
            // As written: an SVG length is a float, too coarse for a remainder of 1 in 2^31.
            rest: rest && Math.abs(rest.getAttribute("x2") - rest.getAttribute("x1")),
        };
    }, SLACK);

const overlap = (a, b) =>
    Math.min(a.right, b.right) - Math.max(a.left, b.left) > SLACK &&
    Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > SLACK;

const within = (inner, outer) =>
    inner.left >= outer.left - SLACK &&
    inner.right <= outer.right + SLACK &&
    inner.top >= outer.top - SLACK &&
    inner.bottom <= outer.bottom + SLACK;

function checkFit({ frame, texts, places }, where) {
    for (const [index, text] of texts.entries()) {
        assert.ok(within(text, frame), `${where}: "${text.text}" out of the picture`);
        for (const other of texts.slice(index + 1)) {
            assert.ok(!overlap(text, other), `${where}: "${text.text}" over "${other.text}"`);
        }
    }
    for (const { box, content } of places) {
        assert.ok(within(content, box), `${where}: a number out of its box`);
    }
}

const close = (a, b) => Math.abs(a - b) <= 1e-6 * Math.max(Math.abs(a), Math.abs(b));
const value = (side) => Number(side.text.slice(4));

// The label under the outline names the side drawn across, the one left of it the side drawn
// down; drawn to scale, their lengths are as the numbers, or else the longer is across.
function checkSides({ sides, outline, units, texts }, where) {
    const [right, bottom] = [outline.x + outline.width, outline.y + outline.height];
    const across = sides.filter(
        (side) => side.y >= bottom && side.x < right && side.x + side.width > outline.x,
    );
    const down = sides.filter(
        (side) =>
            side.x + side.width <= outline.x && side.y < bottom && side.y + side.height > outline.y,
    );
    assert.equal(across.length, 1, `${where}: no label under the side across`);
    assert.equal(down.length, 1, `${where}: no label by the side down`);
    assert.notEqual(across[0].text[0], down[0].text[0], `${where}: one side labelled twice`);
    const [long, short] = [value(across[0]), value(down[0])];
    if (texts.some(({ text }) => text === NOT_TO_SCALE)) {
        assert.ok(long > short && outline.width > outline.height, `${where}: the long side down`);
    } else {
        const drawn = outline.width * short;
        assert.ok(close(drawn, outline.height * long), `${where}: the labels not by their sides`);
    }
    for (const unit of units) {
        const inside =
            unit.x >= outline.x - 1e-6 &&
            unit.y >= outline.y - 1e-6 &&
            unit.x + unit.width <= right + 1e-6 &&
            unit.y + unit.height <= bottom + 1e-6;
        assert.ok(inside, `${where}: a unit square outside the outline`);
    }
    const covered = units.reduce((sum, unit) => sum + unit.width * unit.height, 0);
    const area = outline.width * outline.height;
    const all = units.length === 0 || close(covered, area);
    assert.ok(all, `${where}: the unit squares not the area`);
}

// The jumps and the remainder at one scale, and the whole line too unless it says it is not.
function checkNumberLine({ jumps, rest, texts, description }, [dividend, divisor], where) {
    const quotient = Math.trunc(dividend / divisor);
    const remainder = Math.abs(dividend % divisor);
    const jump = jumps[0] / Math.abs(divisor);
    const even = jumps.every((length) => close(length / Math.abs(divisor), jump));
    assert.ok(even, `${where}: jumps of different lengths`);
    if (remainder > 0 && jumps.length > 0) {
        assert.ok(close(rest / remainder, jump), `${where}: the remainder at another scale`);
    }
    const marked = texts.some(({ text }) => text === NOT_TO_SCALE);
    assert.equal(marked, description.includes(NOT_TO_SCALE), `${where}: marked, not told`);
    if (!marked) {
        assert.equal(jumps.length, Math.abs(quotient), `${where}: jumps left out, unmarked`);
    }
}

function checkDrawing(drawn, [program, ...lines], where) {
    if (drawn.outline) {
        checkSides(drawn, where);
    }
    if (program === "teilung" && drawn.rest !== null) {
        checkNumberLine(drawn, lines.map(Number), where);
    }
}

// A picture drawn while the switch hides it fits once it is shown.
async function checkHiddenFit(page, origin) {
    const entry = { program: "rechteck", lines: ["0.1", "0.2"] };
    await runCase(page, origin, entry);
    await page.click("#show-pictures");
    await runCase(page, origin, entry);
    await page.click("#show-pictures");
    checkFit(await readPicture(page), "drawn hidden");
}

// Each result at each width: at once where the page is resized, run again where an engine shows a
// narrow viewport in a frame of its own.
async function checkBounds({ page, origin }) {
    await checkHiddenFit(page, origin);
    for (const entry of [...CASES, ...SENTENCES]) {
        const [program, ...lines] = entry;
        const where = entry.join(" ");
        await runCase(page, origin, { program, lines });
        for (const width of WIDTHS) {
            await page.setViewport({ width, height: 800 });
            const kept = await page.evaluate(
                (wanted) =>
                    innerWidth === wanted &&
                    Boolean(document.getElementById("result-aid")?.firstChild),
                width,
            );
            if (!kept) {
                await runCase(page, origin, { program, lines });
            }
            const drawn = await readPicture(page);
            const at = `${where} at ${width} px`;
            if (SENTENCES.includes(entry)) {
                assert.deepEqual([drawn.sentences > 0, drawn.wide], [true, 0], `${at}: sentences`);
            } else {
                assert.ok(drawn.texts, `${at}: no picture`);
                checkFit(drawn, at);
                checkDrawing(drawn, entry, at);
            }
        }
        assert.deepEqual(await lowContrasts(page), [], `${where}: contrast`);
    }
}

export const checks = [
    {
        name: "the pictures fit results from both ends of each program's numbers, and draw them",
        run: checkBounds,
    },
];
