// The three engines the page is tested in and what each can do. Each opens a page in a fresh
// browser context (no service worker, cache or storage of another page), or in the browser's own
// where a check asks for it, and gives a function that closes it. An engine's server settings are
// those the site's test server (site_server.mjs) needs for it.
import puppeteer from "puppeteer-core";
import { launchChromium } from "./chromium.mjs";
import { startWebKit } from "./webdriver_page.mjs";

// What only some engines can do, for the checks that need it.
export const CAPABILITIES = {
    // Chromium's own protocol: the manifest and installability as the browser judges them, a
    // throttled network and processor, a browser context for a page of a measurement's own.
    devtools: "Chromium's DevTools protocol",
};

// Each engine, and for each capability it lacks, why.
export const ENGINES = {
    // Puppeteer over DevTools. A page in a context of its own is private to Chromium and never
    // installable: the installability check asks for the browser's own context.
    chromium: {
        launch: async () => puppeteerEngine(await launchChromium()),
        lacks: {},
    },
    // Puppeteer over WebDriver BiDi, which has no throttling and no view of the manifest.
    firefox: {
        launch: async () =>
            puppeteerEngine(
                await puppeteer.launch({
                    browser: "firefox",
                    executablePath: "/usr/bin/firefox-esr",
                    headless: true,
                }),
            ),
        lacks: { devtools: "Firefox is driven over WebDriver BiDi, which has none of it" },
        // Firefox reports a file that the service worker was still answering when the test left
        // the page as an error of the page, though no script of the page threw.
        notScriptErrors: new RegExp(
            "^Failed to load ‘[^’]+’\\. A ServiceWorker intercepted the request and " +
                "encountered an unexpected error\\.$",
        ),
    },
    // WebKitWebDriver speaks classic WebDriver only (see webdriver_page.mjs): every page is a new
    // browser; a viewport narrower than its least window is a frame; script errors are recorded
    // by the page and collected, as classic WebDriver reports no events.
    webkit: {
        launch: async () => {
            const webkit = await startWebKit();
            const newPage = async () => {
                const page = await webkit.newPage();
                return { page, close: () => page.close() };
            };
            return { newPage, close: webkit.stop };
        },
        server: { recordErrors: true },
        lacks: { devtools: "WebKitWebDriver speaks classic WebDriver only" },
    },
};

function puppeteerEngine(browser) {
    const newPage = async (own) => {
        if (own) {
            const page = await browser.newPage();
            return { page, close: () => page.close() };
        }
        const context = await browser.createBrowserContext();
        return { page: await context.newPage(), close: () => context.close() };
    };
    return { browser, newPage, close: () => browser.close() };
}

// Why the engine cannot run a check that needs these capabilities, or false when it can.
export function missing(engineName, needs = []) {
    const { lacks } = ENGINES[engineName];
    const reasons = needs
        .filter((capability) => capability in lacks)
        .map((capability) => `needs ${CAPABILITIES[capability]}: ${lacks[capability]}`);
    return reasons.length > 0 ? reasons.join("; ") : false;
}
