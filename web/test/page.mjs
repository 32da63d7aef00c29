// What the checks do with the page: read the console's screen, wait for its text, type keys as a
// keyboard does or as a phone's does.
import { CLOSING, WAIT_MS } from "./fixtures.mjs";
import { expandTabs } from "./dialogue_texts.mjs";

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The console's lines as they stand: the transcript, then the open line with the field's text;
// tabs expanded, trailing blanks and empty last lines left out.
export async function screen(page) {
    const lines = await page.evaluate(() => [
        ...[...document.querySelectorAll("#transcript > div")].map((line) => line.textContent),
        document.getElementById("prompt").textContent + document.getElementById("line").value,
    ]);
    const shown = lines.map((line) => expandTabs(line).trimEnd());
    while (shown.length > 0 && shown.at(-1) === "") {
        shown.pop();
    }
    return shown;
}

export async function waitForScreenText(page, text) {
    await page.waitForFunction(
        (wanted) => document.getElementById("console").textContent.includes(wanted),
        { timeout: WAIT_MS, polling: "mutation" },
        text,
    );
}

// Keys by puppeteer's names; "Control+KeyD" holds the modifier down around the key.
export async function type(page, keys) {
    for (const key of keys) {
        const [modifier, name] = key.includes("+") ? key.split("+") : [null, key];
        if (modifier) {
            await page.keyboard.down(modifier);
        }
        await page.keyboard.press(name);
        if (modifier) {
            await page.keyboard.up(modifier);
        }
    }
}

export const statusText = (page) => page.$eval("#status", (element) => element.textContent);

// The page's hint on the line being typed, as a learner sees it: its lines, none while it is not
// shown, and whether it stands right under the console's field and in view.
export const entryHint = (page) =>
    page.evaluate(() => {
        const hint = document.getElementById("entry-hint");
        const box = hint.getBoundingClientRect();
        const field = document.getElementById("line").getBoundingClientRect();
        const gap = box.top - field.bottom;
        return {
            lines: box.height > 0 ? hint.textContent.split("\n") : [],
            beside: gap >= 0 && gap < 2 * field.height && box.bottom <= innerHeight,
        };
    });
export const restartShown = (page) => page.$eval("#restart", (element) => !element.hidden);
export const fieldValue = (page) => page.$eval("#line", (field) => field.value);
export const focusedId = (page) => page.evaluate(() => document.activeElement.id);

// The learning aids, which the page loads once its first prompt is on the screen, enable their
// switch when they follow the console.
export async function waitForAids(page) {
    await page.waitForFunction(() => !document.getElementById("show-pictures").disabled, {
        timeout: WAIT_MS,
    });
}

// The picture of a result, shown once the closing message is there.
export async function waitForPicture(page) {
    await page.waitForFunction(() => !document.getElementById("result-aid").hidden, {
        timeout: WAIT_MS,
    });
}

export async function waitForEnd(page) {
    await page.waitForFunction(() => !document.getElementById("restart").hidden, {
        timeout: WAIT_MS,
    });
}

export async function open(page, origin, program) {
    await page.goto("about:blank");
    await page.goto(`${origin}/#${program}`);
}

// Types the dialogue's steps into a page that runs its program.
export async function typeSteps(page, dialogue, typeKeys = type) {
    for (const step of dialogue.steps) {
        await waitForScreenText(page, step.after);
        await typeKeys(page, step.keys);
    }
    await waitForScreenText(page, CLOSING);
}

// The path of a phone's keyboard: the field is tapped, text is inserted without key events, and
// the console's buttons, behind their disclosure, are tapped for Enter and the control keys.
export async function tap(page, selector) {
    // WebDriver touches only what is in sight.
    await page.$eval(selector, (element) => element.scrollIntoView({ block: "nearest" }));
    await (await page.$(selector)).tap();
}

const BUTTONS = {
    Enter: "#send-line",
    "Control+KeyD": "#end-input",
    "Control+KeyC": "#interrupt",
};

// A console key tapped, after the disclosure that holds them is opened if it is closed.
export async function tapConsoleKey(page, selector) {
    if (!(await page.$eval(".console-keys", (disclosure) => disclosure.open))) {
        await tap(page, "#console-keys-toggle");
    }
    await tap(page, selector);
}

export async function typeByPhone(page, keys) {
    await tap(page, "#line");
    for (const key of keys) {
        if (key === "Backspace") {
            await page.evaluate(() => {
                const field = document.getElementById("line");
                field.value = field.value.slice(0, -1);
            });
        } else if (BUTTONS[key]) {
            await tapConsoleKey(page, BUTTONS[key]);
        } else {
            await page.keyboard.sendCharacter(key);
        }
    }
}

// The console's lines that begin with one of the prompts, those of the transcript and the open
// line, as laid out, in characters as drawn (the advance of a probe of the console's text): the
// prompt, the entry after it, the line's width, on how many lines the prompt's words stand, the
// column where they end, and the column of what follows the prompt (the field, or the entry
// echoed) where that stands on the line of the prompt's last word, or else null.
export const promptLines = (page, prompts) =>
    page.evaluate((prompts) => {
        const console = document.getElementById("console");
        const probe = document.createElement("span");
        probe.style.cssText = "position: absolute; white-space: pre";
        probe.textContent = "0".repeat(40);
        console.append(probe);
        const advance = probe.getBoundingClientRect().width / 40;
        probe.remove();
        const left = document.getElementById("transcript").getBoundingClientRect().left;
        const columns = document.getElementById("current-line").clientWidth / advance;
        // The rectangles of the characters from start to end of the element's text.
        const rects = (element, start, end) => {
            const range = document.createRange();
            const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
            let offset = 0;
            for (let node = walker.nextNode(); node; node = walker.nextNode()) {
                const length = node.textContent.length;
                if (start >= offset && start <= offset + length) {
                    range.setStart(node, start - offset);
                }
                if (end >= offset && end <= offset + length) {
                    range.setEnd(node, end - offset);
                }
                offset += length;
            }
            return [...range.getClientRects()].filter((rect) => rect.width > 0);
        };
        const lines = [
            ...document.querySelectorAll("#transcript > div"),
            document.getElementById("prompt"),
        ];
        return lines.flatMap((line) => {
            const text = line.textContent;
            const prompt = prompts.find((each) => text.startsWith(each));
            if (!prompt) {
                return [];
            }
            const words = rects(line, 0, prompt.trimEnd().length);
            const tops = new Set(words.map((rect) => Math.round(rect.top)));
            const [after] =
                line.id === "prompt"
                    ? [document.getElementById("line").getBoundingClientRect()]
                    : rects(line, prompt.length, text.length);
            const last = words.at(-1);
            const beside = after && Math.abs(after.top - last.top) < last.height / 2;
            return [
                {
                    prompt,
                    entry: text.slice(prompt.length),
                    columns,
                    lines: tops.size,
                    end: (last.right - left) / advance,
                    column: beside ? (after.left - left) / advance : null,
                },
            ];
        });
    }, prompts);
