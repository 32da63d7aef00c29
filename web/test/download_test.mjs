#!/usr/bin/env node
// The web site as its download gives it: the folder served as it is by Python's static file
// server, one dialogue of wechsel typed in headless Chromium, and every file the page asks for
// delivered, with no script error on the page.
// Usage: node web/test/download_test.mjs SITE_FOLDER
import assert from "node:assert/strict";
import { argv } from "node:process";
import { launchChromium } from "./chromium.mjs";
import { startServer } from "./static_server.mjs";
import { TEXTS, prompts, results, screenOf } from "./dialogue_texts.mjs";

const siteFolder = argv[2];
const WAIT_MS = 20000;
// The download's dialogue of wechsel: its lines after the prompts, in order.
const { input, values } = TEXTS.programs.wechsel.download;
const EXPECTED = screenOf(results("wechsel", values)).filter((line) => line !== "");

const pageText = (page) =>
    page.evaluate(() => document.body.innerText.replaceAll("\u00a0", " "));

async function waitForText(page, wanted) {
    await page.waitForFunction(
        (text) => document.body.innerText.replaceAll("\u00a0", " ").includes(text),
        { timeout: WAIT_MS },
        wanted,
    );
}

async function main() {
    const { server, origin } = await startServer(siteFolder);
    const browser = await launchChromium();
    try {
        const page = await browser.newPage();
        const failed = [];
        page.on("response", (response) => {
            if (response.status() >= 400) {
                failed.push(`${response.status()} ${response.url()}`);
            }
        });
        page.on("requestfailed", (request) => failed.push(`failed ${request.url()}`));
        const errors = [];
        page.on("pageerror", (error) => errors.push(error.message));
        await page.goto(`${origin}/#wechsel`);
        await waitForText(page, prompts("wechsel")[0].trimEnd());
        // The keys go to the page's input field, which holds the focus when a program starts.
        await page.evaluate(() => {
            if (!document.activeElement || document.activeElement === document.body) {
                document.querySelector("input, textarea")?.focus();
            }
        });
        for (const line of input) {
            await page.keyboard.type(line);
            await page.keyboard.press("Enter");
        }
        await waitForText(page, EXPECTED.at(-1));
        const text = await pageText(page);
        let from = 0;
        for (const line of EXPECTED) {
            const at = text.indexOf(line, from);
            assert.ok(at >= 0, `"${line}" missing in order from the page:\n${text}`);
            from = at + line.length;
        }
        assert.deepEqual(failed, [], "requests that failed");
        assert.deepEqual(errors, [], "script errors on the page");
        console.log("the downloaded site ran a dialogue of wechsel in Chromium");
    } finally {
        await browser.close();
        server.kill();
    }
}

main().catch((error) => {
    console.error(error.message);
    process.exitCode = 1;
});
