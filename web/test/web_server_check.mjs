#!/usr/bin/env node
// The site as a real web server gives it from the settings it brings
// (release/check/check_web_servers.sh starts the server): for every file of the site, asked for plainly, with brotli and with gzip
// accepted, the answer's type, encoding, Vary, body and cache rule, and the page's policy and
// nosniff; a line per file. Then the browser test's dialogues and its offline reload, with the
// server stopped (by the process id in PID_FILE), in Chromium. With --bare, for an Apache without
// mod_rewrite and mod_headers: every file plain, with its type, whatever is accepted.
// Usage: node web/test/web_server_check.mjs [--bare] NAME ORIGIN SITE_FOLDER PID_FILE
import assert from "node:assert/strict";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { request } from "node:http";
import { extname, join } from "node:path";
import { argv, exit } from "node:process";
import { brotliDecompressSync, gunzipSync, inflateSync } from "node:zlib";
import { headerPolicy, policyInPage } from "../make/content_security_policy.mjs";
import { TYPES } from "./site_server.mjs";
import { checks as dialogueChecks } from "./dialogues.mjs";
import { ENGINES, missing } from "./engines.mjs";
import { DIALOGUES } from "./fixtures.mjs";
import { checks as offlineChecks } from "./offline.mjs";

const bare = argv[2] === "--bare";
const [name, origin, siteFolder, pidFile] = argv.slice(bare ? 3 : 2);
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;
const SETTINGS = new Set([".htaccess", "nginx.conf"]);
const MEDIA_TYPES = { ...TYPES, ".txt": "text/plain" };
// As a browser asks: the encodings and what it accepts.
const ASKED = [
    ["plain", null, ""],
    ["br", "gzip, deflate, br", ".br"],
    ["gzip", "gzip, deflate", ".gz"],
];
const DECODE = { br: brotliDecompressSync, gzip: gunzipSync, deflate: inflateSync };

// The site's files, their compressed copies and the server settings left out.
function siteFiles(folder, prefix = "") {
    return readdirSync(join(folder, prefix), { withFileTypes: true })
        .flatMap((entry) => {
            const path = prefix + entry.name;
            if (entry.isDirectory()) {
                return siteFiles(folder, `${path}/`);
            }
            return /\.(br|gz)$/.test(path) || SETTINGS.has(path) ? [] : [path];
        })
        .sort();
}

const get = (path, acceptEncoding) =>
    new Promise((resolve, reject) => {
        const headers = acceptEncoding ? { "Accept-Encoding": acceptEncoding } : {};
        request(`${origin}/${path}`, { headers }, (response) => {
            const chunks = [];
            response.on("data", (chunk) => chunks.push(chunk));
            response.on("end", () => resolve({ response, body: Buffer.concat(chunks) }));
            response.on("error", reject);
        })
            .on("error", reject)
            .end();
    });

const mediaType = (value) => (value ?? "").split(";")[0].trim();

// The headers the settings add to every answer for a file.
function checkHeaders(headers, file, where, policy) {
    const cache = HASHED.test(file) ? "public, max-age=31536000, immutable" : "no-cache";
    assert.equal(headers["cache-control"], cache, `${where}: Cache-Control`);
    assert.equal(headers["content-security-policy"], policy, `${where}: policy`);
    assert.equal(headers["x-content-type-options"], "nosniff", `${where}: nosniff`);
    if (existsSync(join(siteFolder, `${file}.gz`))) {
        assert.match(headers.vary ?? "", /\bAccept-Encoding\b/i, `${where}: Vary`);
    }
    return cache;
}

// Checks the three answers for one file; gives what the line about it shows.
async function checkFile(path, policy) {
    const file = path === "" ? "index.html" : path;
    const bytes = readFileSync(join(siteFolder, file));
    const type = mediaType(MEDIA_TYPES[extname(file)]);
    const sent = [];
    let cache = "";
    for (const [kind, accepted, suffix] of ASKED) {
        const compressed = !bare && suffix !== "" && existsSync(join(siteFolder, file + suffix));
        const { response, body } = await get(path, accepted);
        const where = `${file}, ${kind}`;
        assert.equal(response.statusCode, 200, where);
        assert.equal(mediaType(response.headers["content-type"]), type, `${where}: type`);
        // A file without a compressed copy may be compressed by the server as it sends it.
        const encoding = response.headers["content-encoding"];
        if (compressed || bare || !accepted?.includes(encoding)) {
            assert.equal(encoding, compressed ? kind : undefined, `${where}: encoding`);
        }
        assert.ok((encoding ? DECODE[encoding](body) : body).equals(bytes), `${where}: body`);
        const how = encoding && !compressed ? ` ${encoding} by the server` : "";
        sent.push(`${kind} ${body.length}${how}${encoding || kind === "plain" ? "" : " plain"}`);
        if (!bare) {
            cache = `; ${checkHeaders(response.headers, file, where, policy)}`;
        }
    }
    return `${path || "/"}: ${type}; ${sent.join(", ")} bytes${cache}`;
}

// Ends the server, as a network cut would, and waits until it refuses connections.
async function stopServer() {
    process.kill(Number(readFileSync(pidFile, "utf8")), "SIGTERM");
    for (let waited = 0; waited < 100; waited++) {
        const refused = await get("", null).then(
            () => false,
            () => true,
        );
        if (refused) {
            return;
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    throw new Error(`${name} did not stop`);
}

// The browser test's dialogues and its offline reload, each on a fresh page, through this server.
const PAGE_CHECKS = [
    ...dialogueChecks.filter((check) => DIALOGUES.some((dialogue) => dialogue.name === check.name)),
    offlineChecks.find((check) => check.name.startsWith("offline")),
];

async function runPageCheck(engine, check) {
    const { page, close } = await engine.newPage(check.ownContext);
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    try {
        await check.run({
            page,
            origin,
            can: (capability) => !missing("chromium", [capability]),
            withServer: (run) => run({ origin, stop: stopServer }),
            screenshot: async () => {},
        });
    } finally {
        await close();
    }
    assert.deepEqual(errors, [], "script errors on the page");
}

async function checkPage() {
    const engine = await ENGINES.chromium.launch();
    try {
        for (const check of PAGE_CHECKS) {
            await runPageCheck(engine, check);
            console.log(`ok   ${name}: ${check.name}`);
        }
    } finally {
        await engine.close();
    }
}

async function main() {
    const index = readFileSync(join(siteFolder, "index.html"), "utf8");
    const policy = headerPolicy(policyInPage(index));
    let failed = 0;
    const seconds = (since) => ((performance.now() - since) / 1000).toFixed(1);
    const start = performance.now();
    const paths = ["", ...siteFiles(siteFolder)];
    for (const path of paths) {
        try {
            console.log(`ok   ${name} ${await checkFile(path, policy)}`);
        } catch (error) {
            failed++;
            console.log(`FAIL ${name} ${error.message}`);
        }
    }
    console.log(`${name}: ${paths.length} addresses asked for in ${seconds(start)} s`);
    if (failed === 0 && !bare) {
        const pageStart = performance.now();
        try {
            await checkPage();
        } catch (error) {
            failed++;
            console.log(`FAIL ${name}: ${error.message}`);
        }
        console.log(`${name}: the page in Chromium in ${seconds(pageStart)} s`);
    }
    exit(failed === 0 ? 0 : 1);
}

await main();
