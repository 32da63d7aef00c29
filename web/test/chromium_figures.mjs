// What only Chromium's DevTools protocol measures: the time to the first prompt and the bytes a
// first visit transfers, and the first prompt on a slow phone network, printed and written into
// page_figures.txt. Nothing on the first visit may come from elsewhere.
import assert from "node:assert/strict";
import { PHONE, WAIT_MS, prompt } from "./fixtures.mjs";

// A phone on a slow network: the round trip and bandwidths of Lighthouse's mobile throttling,
// and its CPU slowed four times.
const SLOW_NETWORK = {
    offline: false,
    latency: 562.5,
    downloadThroughput: (1474.56 * 1024) / 8,
    uploadThroughput: (675 * 1024) / 8,
};
const SLOW_CPU = 4;
const SLOW_RUNS = 5;

// The time from navigation to the first prompt, taken in the page when the prompt is written, by
// an observer set up before the page's own scripts run. One that the driver sets up after the load
// event would take the time it got to run instead, which follows the load by some 50 ms and
// whatever else the page does then.
async function firstPromptMs(page, origin) {
    await page.evaluateOnNewDocument((wanted) => {
        const observer = new MutationObserver(() => {
            if (document.getElementById("prompt")?.textContent.includes(wanted)) {
                globalThis.firstPromptAt = performance.now();
                observer.disconnect();
            }
        });
        observer.observe(document, { childList: true, characterData: true, subtree: true });
    }, prompt("rechteck", 0));
    await page.goto(`${origin}/#rechteck`);
    const handle = await page.waitForFunction(() => globalThis.firstPromptAt, {
        timeout: 60000,
        polling: "mutation",
    });
    return handle.jsonValue();
}

// A page in a browser context of its own, closed after run(page).
async function inOwnContext({ browser, watch }, run) {
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        watch(page);
        return await run(page);
    } finally {
        await context.close();
    }
}

// A first visit of #rechteck, until the page and its service worker have fetched everything, as
// the server counts the bytes it sends.
const firstVisit = (context) =>
    context.withServer((server) =>
        inOwnContext(context, async (page) => {
            const foreign = [];
            page.on("request", (request) => {
                const url = request.url();
                if (!url.startsWith(server.origin) && !url.startsWith("data:")) {
                    foreign.push(url);
                }
            });
            const promptMs = await firstPromptMs(page, server.origin);
            const untilPrompt = server.bytesSent();
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {
                timeout: WAIT_MS,
            });
            await page.waitForNetworkIdle({ idleTime: 500 });
            const aidsRequested = await page.evaluate(() =>
                performance
                    .getEntriesByType("resource")
                    .filter(({ name }) => /\/learning_aids\.[0-9a-f]{12}\.js$/.test(name))
                    .map(({ startTime }) => startTime),
            );
            return { promptMs, untilPrompt, bytes: server.bytesSent(), foreign, aidsRequested };
        }),
    );

async function checkFirstVisit(context) {
    const visit = await firstVisit(context);
    assert.deepEqual(visit.foreign, [], "loaded from elsewhere");
    // The learning aids wait for the first prompt, so that they cannot delay it.
    assert.equal(visit.aidsRequested.length, 1, "the learning aids are requested once");
    assert.ok(visit.aidsRequested[0] > visit.promptMs, "the learning aids came before the prompt");
    context.figure(`time from navigation to the first prompt: ${visit.promptMs.toFixed(0)} ms`);
    context.figure(
        `first visit of #rechteck, brotli: ${visit.untilPrompt} bytes until the first ` +
            `prompt, ${visit.bytes} bytes with the other programs and the offline copy`,
    );
}

// One first visit of the site at origin on the slow phone, in a browser context of its own:
// the time to its first prompt. context: { browser, watch } as the checks get it.
export const slowFirstPromptMs = (context, origin) =>
    inOwnContext(context, async (page) => {
        await page.setViewport(PHONE);
        const client = await page.createCDPSession();
        await client.send("Network.enable");
        await client.send("Network.emulateNetworkConditions", SLOW_NETWORK);
        await client.send("Emulation.setCPUThrottlingRate", { rate: SLOW_CPU });
        return firstPromptMs(page, origin);
    });

async function checkSlowFirstPrompts(context) {
    const times = [];
    for (let run = 0; run < SLOW_RUNS; run++) {
        times.push(await slowFirstPromptMs(context, context.origin));
    }
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    context.figure(
        `first prompt on a slow phone network (${SLOW_NETWORK.latency} ms round trip, ` +
            `1.47 Mbit/s, CPU slowed ${SLOW_CPU}x): median ${median.toFixed(0)} ms of ` +
            `${times.map((value) => value.toFixed(0)).join(", ")}`,
    );
}

export const checks = [
    { name: "first visit of #rechteck", run: checkFirstVisit, needs: ["devtools"], noPage: true },
    {
        name: `first prompt on a slow phone network, ${SLOW_RUNS} runs`,
        run: checkSlowFirstPrompts,
        needs: ["devtools"],
        noPage: true,
    },
];
