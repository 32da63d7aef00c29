// The README's pictures of the page, taken in Debian's Chromium from the built site:
//     node web/make/readme_pictures.mjs SITE OUTPUT_FOLDER
// practice-hint.png, a practice task of rechteck at a phone's width after the typical mistake of
// the perimeter as length + width, with its hint; result-picture.png, teilung's 17 : 5 in free use
// at a projector's 1280 x 720, the picture beside the console. The series is the same each time:
// Math.random is seeded in the page before its scripts run. Light scheme, reduced motion.
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium } from "../test/chromium.mjs";
import { startServer } from "../test/site_server.mjs";

const WAIT = { timeout: 15000 };
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const PROJECTOR = { width: 1280, height: 720, deviceScaleFactor: 1 };
// The practice picture's height in CSS pixels, from the top of the console's heading to below
// the hint's button.
const HINT_HEIGHT = 704;
// The seed whose series begins with a rectangle 7 long and 4 wide.
const SEED = 8;

// Each picture's file and its size in pixels.
export const PICTURES = {
    hint: { file: "practice-hint.png", width: 780, height: 2 * HINT_HEIGHT },
    result: { file: "result-picture.png", width: 1280, height: 720 },
};

// mulberry32 in place of Math.random, so that a series is drawn the same each time.
function seedRandom(seed) {
    let state = seed;
    Math.random = () => {
        state = (state + 0x6d2b79f5) | 0;
        let t = Math.imul(state ^ (state >>> 15), 1 | state);
        t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

async function newPage(browser, viewport) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.emulateMediaFeatures([
        { name: "prefers-color-scheme", value: "light" },
        { name: "prefers-reduced-motion", value: "reduce" },
    ]);
    return page;
}

// Stufe 1, the first task: the area right, the perimeter typed as length + width.
async function practiceHint(browser, origin, path) {
    const page = await newPage(browser, PHONE);
    await page.evaluateOnNewDocument(seedRandom, SEED);
    await page.goto(`${origin}/#rechteck/ueben`);
    await page.waitForSelector("#practice-start", { visible: true, ...WAIT });
    await page.click('input[name=stufe][value="1"]');
    await page.click("#practice-start");
    const task = await page.waitForSelector("#practice-task", WAIT);
    const [length, width] = (await task.evaluate((t) => t.dataset.entries.split("\n"))).map(Number);
    await page.type("[data-answer=area]", String(length * width));
    await page.type("[data-answer=perimeter]", String(length + width));
    await page.click("#practice-check");
    await page.waitForFunction(
        () => document.querySelector("#practice-verdict .practice-hint"),
        WAIT,
    );
    const top = await page.$eval("#program-title", (heading) => {
        document.activeElement.blur();
        return heading.getBoundingClientRect().top + scrollY;
    });
    await page.evaluate(() => document.fonts.ready);
    const clip = { x: 0, y: top, width: PHONE.width, height: HINT_HEIGHT };
    await page.screenshot({ path, clip, captureBeyondViewport: true });
}

// teilung with 17 and 5 typed, at its closing pause once the picture is shown.
async function resultPicture(browser, origin, path) {
    const page = await newPage(browser, PROJECTOR);
    await page.goto(`${origin}/#teilung`);
    for (const entry of ["17", "5"]) {
        await page.waitForFunction(() => {
            const line = document.getElementById("line");
            return document.activeElement === line && !line.readOnly;
        }, WAIT);
        await page.type("#line", entry);
        await page.keyboard.press("Enter");
    }
    await page.waitForFunction(
        () => document.querySelector("#result-aid:not([hidden]) svg"),
        WAIT,
    );
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path });
}

export async function makePictures(site, folder) {
    const server = await startServer(site, {});
    let browser = null;
    try {
        browser = await launchChromium();
        await practiceHint(browser, server.origin, join(folder, PICTURES.hint.file));
        await resultPicture(browser, server.origin, join(folder, PICTURES.result.file));
    } finally {
        await browser?.close();
        await server.stop();
    }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const [site, folder] = process.argv.slice(2);
    await makePictures(site, folder);
}
