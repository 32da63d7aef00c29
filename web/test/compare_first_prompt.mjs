#!/usr/bin/env node
// The first prompt on the slow phone (chromium_figures.mjs) of two builds of the site, for a
// change that may delay it. Their visits take turns, the first of each round changing, so that
// both meet the same load of the machine; five visits, as the browser test makes, cannot tell a
// difference of some 20 ms from the machine's noise.
// Usage: node web/test/compare_first_prompt.mjs VISITS_EACH SITE_DIRECTORY SITE_DIRECTORY
import { argv } from "node:process";
import { launchChromium } from "./chromium.mjs";
import { slowFirstPromptMs } from "./chromium_figures.mjs";
import { startServer } from "./site_server.mjs";

const [visits, ...directories] = argv.slice(2);
const sites = directories.map((directory) => ({ directory, times: [] }));
const browser = await launchChromium();
try {
    const context = { browser, watch: () => {} };
    for (const site of sites) {
        site.server = await startServer(site.directory);
    }
    for (let round = 0; round < Number(visits); round++) {
        const order = round % 2 === 0 ? sites : [...sites].reverse();
        for (const site of order) {
            site.times.push(await slowFirstPromptMs(context, site.server.origin));
        }
    }
} finally {
    await browser.close();
    await Promise.all(sites.map((site) => site.server?.stop()));
}

const at = (sorted, fraction) => sorted[Math.floor(fraction * (sorted.length - 1))].toFixed(0);
for (const { directory, times } of sites) {
    const sorted = [...times].sort((a, b) => a - b);
    console.log(
        `${directory}: first prompt after a median ${at(sorted, 0.5)} ms ` +
            `(quartiles ${at(sorted, 0.25)} and ${at(sorted, 0.75)}) of ${sorted.length} visits`,
    );
}
