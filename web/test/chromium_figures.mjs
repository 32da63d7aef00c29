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

// The time from navigation to the first prompt, taken in the page when the prompt is written.
async function firstPromptMs(page, origin) {
    await page.goto(`${origin}/#rechteck`);
    const handle = await page.waitForFunction(
        (wanted) =>
            document.getElementById("prompt").textContent.includes(wanted) && performance.now(),
        { timeout: 60000, polling: "mutation" },
        prompt("rechteck", 0),
    );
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
            return { promptMs, untilPrompt, bytes: server.bytesSent(), foreign };
        }),
    );

async function checkFirstVisit(context) {
    const visit = await firstVisit(context);
    assert.deepEqual(visit.foreign, [], "loaded from elsewhere");
    context.figure(`time from navigation to the first prompt: ${visit.promptMs.toFixed(0)} ms`);
    context.figure(
        `first visit of #rechteck, brotli: ${visit.untilPrompt} bytes until the first ` +
            `prompt, ${visit.bytes} bytes with the other programs and the offline copy`,
    );
}

async function checkSlowFirstPrompts(context) {
    const times = [];
    for (let run = 0; run < SLOW_RUNS; run++) {
        const time = await inOwnContext(context, async (page) => {
            await page.setViewport(PHONE);
            const client = await page.createCDPSession();
            await client.send("Network.enable");
            await client.send("Network.emulateNetworkConditions", SLOW_NETWORK);
            await client.send("Emulation.setCPUThrottlingRate", { rate: SLOW_CPU });
            return firstPromptMs(page, context.origin);
        });
        times.push(time);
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
