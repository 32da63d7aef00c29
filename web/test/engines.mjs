// The three engines the page is tested in and what each can do. Each opens a page in a fresh
// browser context (no service worker, cache or storage of another page), or in the browser's own
// where a check asks for it, and gives a function that closes it. A page may also be asked for in
// a dark colour scheme with reduced motion, the preferences a user sets in the system: Chromium
// emulates them for the page, Firefox and WebKit are started a second time, with them set. An
// engine's server settings are those the site's test server (site_server.mjs) needs for it.
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";
import { launchChromium } from "./chromium.mjs";
import { startWebKit } from "./webdriver_page.mjs";

const DARK_AND_STILL = [
    { name: "prefers-color-scheme", value: "dark" },
    { name: "prefers-reduced-motion", value: "reduce" },
];

const launchFirefox = (prefs = {}) =>
    puppeteer.launch({
        browser: "firefox",
        executablePath: "/usr/bin/firefox-esr",
        headless: true,
        extraPrefsFirefox: prefs,
    });

// GTK's settings for WebKit's browsers, which take their motion from them, in a configuration
// folder of their own; a function removes it. The dark scheme is MiniBrowser's argument.
function gtkSettingsStill() {
    const folder = mkdtempSync(join(tmpdir(), "webkit-settings-"));
    mkdirSync(join(folder, "gtk-3.0"));
    writeFileSync(
        join(folder, "gtk-3.0", "settings.ini"),
        "[Settings]\ngtk-enable-animations=0\n",
    );
    const remove = () => rmSync(folder, { recursive: true });
    return { environment: { XDG_CONFIG_HOME: folder }, remove };
}

// What only some engines can do, for the checks that need it.
export const CAPABILITIES = {
    // Chromium's own protocol: the manifest and installability as the browser judges them, a
    // throttled network and processor, a browser context for a page of a measurement's own.
    devtools: "Chromium's DevTools protocol",
    // A page printed to PDF, as its print style sheet lays it out.
    print: "a page printed to PDF",
};

// Each engine, and for each capability it lacks, why.
export const ENGINES = {
    // Puppeteer over DevTools. A page in a context of its own is private to Chromium and never
    // installable: the installability check asks for the browser's own context.
    chromium: {
        launch: async () => {
            const engine = puppeteerEngine(await launchChromium());
            const newPage = async (own, darkAndStill) => {
                const opened = await engine.newPage(own);
                if (darkAndStill) {
                    await opened.page.emulateMediaFeatures(DARK_AND_STILL);
                }
                return opened;
            };
            return { ...engine, newPage };
        },
        lacks: {},
    },
    // Puppeteer over WebDriver BiDi, which has no throttling and no view of the manifest.
    firefox: {
        launch: async () =>
            withSecondBrowser(puppeteerEngine(await launchFirefox()), async () =>
                puppeteerEngine(
                    await launchFirefox({
                        "layout.css.prefers-color-scheme.content-override": 0,
                        "ui.prefersReducedMotion": 1,
                    }),
                ),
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
            const webkitEngine = (webkit, done = () => {}) => ({
                newPage: async () => {
                    const page = await webkit.newPage();
                    return { page, close: () => page.close() };
                },
                close: () => {
                    webkit.stop();
                    done();
                },
            });
            return withSecondBrowser(webkitEngine(await startWebKit()), async () => {
                const settings = gtkSettingsStill();
                const webkit = await startWebKit({
                    environment: settings.environment,
                    browserArguments: ["--dark-mode"],
                });
                return webkitEngine(webkit, settings.remove);
            });
        },
        server: { recordErrors: true },
        lacks: {
            devtools: "WebKitWebDriver speaks classic WebDriver only",
            print: "WebKitWebDriver prints no page",
        },
    },
};

// An engine whose pages in the dark scheme with reduced motion come from a second browser,
// started by launchSecond when the first such page is asked for.
function withSecondBrowser(engine, launchSecond) {
    let second = null;
    const newPage = async (own, darkAndStill) => {
        if (!darkAndStill) {
            return engine.newPage(own);
        }
        second ??= launchSecond();
        return (await second).newPage(own);
    };
    const close = async () => {
        await engine.close();
        await (await second)?.close();
    };
    return { ...engine, newPage, close };
}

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
