#!/usr/bin/env node
// Builds the site folder from the page's sources and the WebAssembly programs: every file but
// index.html and the service worker gets its content's hash in its name, so that a server may let
// browsers keep it for good; references to it are rewritten; the style sheet is inlined into
// index.html; the scripts are minified by terser, and the comments and indentation of the style
// left out; the service worker gets the list of files and the site's version; and every file is
// stored beside it brotli- and gzip-compressed. index.html gets its Content-Security-Policy, and the
// settings for Apache (.htaccess) and nginx (nginx.conf) the same as a header. The output depends
// on the inputs alone. The files are those of the two directories: every .wasm program, and every
// file of the page's sources, in their folders too.
// Usage: node web/make/build_site.mjs SOURCE_DIRECTORY PROGRAM_DIRECTORY SITE_DIRECTORY
//        TOOLS_DIRECTORY
import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, extname, join } from "node:path";
import { argv } from "node:process";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { headerPolicy, pagePolicy } from "./content_security_policy.mjs";
import { ICONS } from "./icons.mjs";

const [sourceDirectory, programDirectory, siteDirectory, toolsDirectory] = argv.slice(2);
// terser, as the build installed it from the lockfile into TOOLS_DIRECTORY.
const terser = createRequire(join(toolsDirectory, "package.json")).resolve("terser");
const { minify } = await import(pathToFileURL(terser));
// The sources that keep their names or go into another file; every other one is hashed.
const UNHASHED = new Set(["index.html", "style.css", "service_worker.js"]);
// The modules the page loads only when asked for: the QR code of its address, the lesson's
// record, in a learning platform (whose page keeps no offline copy), and the practice mode.
const ON_DEMAND = new Set([
    "address_code.js",
    "qr_code.js",
    "scorm_session.js",
    "practice_view.js",
    "practice.css",
]);
const onDemand = (name) => ON_DEMAND.has(name) || name.startsWith("practice/");

const hashOf = (bytes) => createHash("sha256").update(bytes).digest("hex");

function hashedName(path, bytes) {
    const extension = extname(path);
    return `${path.slice(0, -extension.length)}.${hashOf(bytes).slice(0, 12)}${extension}`;
}

// index.html's script has comments on lines of their own only, and no line of a string begins
// with "//", so that those lines can go; no string of the style sheet spans lines, so that its
// indentation, which is for the sources' readers, can go. terser does both for the scripts.
const withoutLineComments = (text) =>
    text
        .split("\n")
        .filter((line) => !line.trimStart().startsWith("//"))
        .join("\n");

const withoutIndentation = (text) => text.replace(/^[ ]+/gm, "");

const withoutBlockComments = (text) => text.replace(/\/\*[\s\S]*?\*\/\n?/g, "");

// A script as the browser gets it, terser's: without the comments, white space and long local
// names that are for the sources' readers. Strings keep their double quotes, which the rewriting
// of references to hashed names looks for.
async function minified(text, module) {
    const options = { module, compress: true, mangle: true, format: { quote_style: 2 } };
    return (await minify(text, options)).code;
}

function replaceOnce(text, from, to, file) {
    if (!text.includes(from)) {
        throw new Error(`${file} does not contain ${from}`);
    }
    return text.replace(from, to);
}

// A path as a file in the folder names it: relative to the folder, or null for a file elsewhere.
function inFolder(path, folder) {
    if (folder === ".") {
        return path;
    }
    return path.startsWith(`${folder}/`) ? path.slice(folder.length + 1) : null;
}

// A file's references, written as "name" or "./name", changed to the hashed names.
function withHashedReferences(text, renamed, folder = ".") {
    let result = text;
    for (const [path, hashed] of renamed) {
        const [from, to] = [inFolder(path, folder), inFolder(hashed, folder)];
        if (from) {
            result = result
                .replaceAll(`"${from}"`, `"${to}"`)
                .replaceAll(`"./${from}"`, `"./${to}"`);
        }
    }
    return result;
}

const source = (name) => {
    const text = readFileSync(join(sourceDirectory, name), "utf8");
    return name.endsWith(".html") ? withoutLineComments(text) : text;
};

const POLICY = "@CONTENT_SECURITY_POLICY@";

function names(name, other) {
    const named = inFolder(other, dirname(name));
    const text = source(name);
    return named !== null && (text.includes(`"${named}"`) || text.includes(`"./${named}"`));
}

// The sources to be hashed, those in folders too, each after the files it names, so that its
// references can be rewritten to their hashed names.
function hashedSources() {
    const pending = readdirSync(sourceDirectory, { recursive: true })
        .filter((name) => !UNHASHED.has(name) && statSync(join(sourceDirectory, name)).isFile())
        .sort();
    const ordered = [];
    while (pending.length > 0) {
        const next = pending.findIndex((name) =>
            pending.every((other) => other === name || !names(name, other)),
        );
        if (next < 0) {
            throw new Error(`the page's files name each other in a circle: ${pending.join(", ")}`);
        }
        ordered.push(...pending.splice(next, 1));
    }
    return ordered;
}

function indexPage(renamed) {
    const page = replaceOnce(
        withHashedReferences(source("index.html"), renamed),
        '<link rel="stylesheet" href="style.css">',
        `<style>\n${withoutIndentation(withoutBlockComments(source("style.css")))}</style>`,
        "index.html",
    );
    return replaceOnce(page, POLICY, pagePolicy(page), "index.html");
}

// The web servers' settings, beside the page, with its policy.
function serverSettings(index) {
    const policy = headerPolicy(pagePolicy(index));
    const settings = (name) => {
        const text = readFileSync(new URL(`../server_settings/${name}`, import.meta.url), "utf8");
        return Buffer.from(replaceOnce(text, POLICY, policy, name));
    };
    return new Map([
        [".htaccess", settings("htaccess")],
        ["nginx.conf", settings("nginx.conf")],
    ]);
}

// The site's version follows index.html, which names every other file by its hash.
async function serviceWorker(index, renamed) {
    // The PNG icons are for a home screen, which takes them when the page is installed; the
    // modules loaded only when asked for stay out of a first visit's bytes.
    const kept = [...renamed].filter(([from]) => !from.endsWith(".png") && !onDemand(from));
    const cached = ["./", ...kept.map(([, to]) => to).sort()];
    const version = hashOf(index).slice(0, 16);
    const named = (text, from, to) => replaceOnce(text, from, to, "service_worker.js");
    const withVersion = named(source("service_worker.js"), '"@VERSION@"', JSON.stringify(version));
    return minified(named(withVersion, '["@FILES@"]', JSON.stringify(cached)), false);
}

async function siteFiles() {
    const files = new Map();
    const renamed = new Map();
    const addHashed = (path, bytes) => {
        const name = hashedName(path, bytes);
        renamed.set(path, name);
        files.set(name, bytes);
    };
    const programs = readdirSync(programDirectory).filter((name) => name.endsWith(".wasm"));
    for (const program of programs.sort()) {
        addHashed(`programs/${program}`, readFileSync(join(programDirectory, program)));
    }
    // The icons, drawn by icons.mjs, before the files that name them.
    for (const [name, draw] of ICONS) {
        addHashed(name, draw());
    }
    for (const name of hashedSources()) {
        const text = name.endsWith(".js")
            ? await minified(source(name), true)
            : name.endsWith(".css")
              ? withoutIndentation(withoutBlockComments(source(name)))
              : source(name);
        addHashed(name, Buffer.from(withHashedReferences(text, renamed, dirname(name))));
    }
    const index = indexPage(renamed);
    files.set("index.html", Buffer.from(index));
    files.set("service_worker.js", Buffer.from(await serviceWorker(index, renamed)));
    return files;
}

function write(path, bytes) {
    mkdirSync(dirname(path), { recursive: true });
    writeFileSync(path, bytes, { mode: 0o644 });
}

rmSync(siteDirectory, { recursive: true, force: true });
const files = await siteFiles();
for (const [name, bytes] of serverSettings(files.get("index.html").toString())) {
    write(join(siteDirectory, name), bytes);
}
for (const name of [...files.keys()].sort()) {
    const bytes = files.get(name);
    const path = join(siteDirectory, name);
    write(path, bytes);
    write(
        `${path}.br`,
        brotliCompressSync(bytes, {
            params: {
                [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
                [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
            },
        }),
    );
    write(`${path}.gz`, gzipSync(bytes, { level: constants.Z_BEST_COMPRESSION }));
}
