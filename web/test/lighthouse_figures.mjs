#!/usr/bin/env node
// Lighthouse's judgement of the page, mobile preset (its default), three runs against the site
// served as its README asks: prints the four category scores and the first and largest contentful
// paint, total blocking time and cumulative layout shift of each run and their medians, also into
// lighthouse_figures.txt. Fails only when Lighthouse cannot judge the page: the Performance score
// moves with the machine's load, so no score is held to a goal here.
// Usage: node web/test/lighthouse_figures.mjs SITE_DIRECTORY OUTPUT_DIRECTORY
import { execFile } from "node:child_process";
import { writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { argv, env } from "node:process";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { LIGHTHOUSE_CHROMIUM } from "./chromium.mjs";
import { startServer } from "./site_server.mjs";

const [siteDirectory, outputDirectory] = argv.slice(2);
const LIGHTHOUSE = join(dirname(fileURLToPath(import.meta.url)), "../node_modules/.bin/lighthouse");
const RUNS = 3;
const CATEGORIES = ["performance", "accessibility", "best-practices", "seo"];
const METRICS = [
    ["FCP", "first-contentful-paint", (value) => `${(value / 1000).toFixed(2)} s`],
    ["LCP", "largest-contentful-paint", (value) => `${(value / 1000).toFixed(2)} s`],
    ["TBT", "total-blocking-time", (value) => `${value.toFixed(0)} ms`],
    ["CLS", "cumulative-layout-shift", (value) => value.toFixed(3)],
];

async function judge(url) {
    const { stdout } = await promisify(execFile)(
        LIGHTHOUSE,
        [
            url,
            "--quiet",
            "--output=json",
            "--output-path=stdout",
            `--only-categories=${CATEGORIES.join(",")}`,
            `--chrome-flags=${LIGHTHOUSE_CHROMIUM.flags}`,
        ],
        { env: { ...env, CHROME_PATH: LIGHTHOUSE_CHROMIUM.path }, maxBuffer: 64 * 1024 * 1024 },
    );
    const report = JSON.parse(stdout);
    if (report.runtimeError) {
        throw new Error(`${report.runtimeError.code}: ${report.runtimeError.message}`);
    }
    const figures = {};
    for (const category of CATEGORIES) {
        const { score } = report.categories[category];
        if (score === null) {
            throw new Error(`no ${category} score`);
        }
        figures[category] = Math.round(score * 100);
    }
    for (const [name, audit] of METRICS) {
        figures[name] = report.audits[audit].numericValue;
    }
    return figures;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function line(label, figures) {
    const scores = CATEGORIES.map((category) => `${category} ${figures[category]}`);
    const metrics = METRICS.map(([name, , format]) => `${name} ${format(figures[name])}`);
    return `${label}: ${[...scores, ...metrics].join(", ")}`;
}

const { origin, stop } = await startServer(siteDirectory);
const runs = [];
try {
    for (let run = 0; run < RUNS; run++) {
        runs.push(await judge(`${origin}/#rechteck`));
    }
} finally {
    await stop();
}
const medians = {};
for (const key of Object.keys(runs[0])) {
    medians[key] = median(runs.map((figures) => figures[key]));
}
const text = [
    ...runs.map((figures, index) => line(`Lighthouse mobile, run ${index + 1}`, figures)),
    line(`Lighthouse mobile, median of ${RUNS}`, medians),
].join("\n");
console.log(text);
writeFileSync(join(outputDirectory, "lighthouse_figures.txt"), `${text}\n`);
