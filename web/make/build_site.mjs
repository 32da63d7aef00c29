#!/usr/bin/env node
// Builds the site folder from the page's sources and the WebAssembly programs: esbuild bundles the
// modules the page loads into one file each, with the code two of them share in a file of its
// own; every file but index.html and the service worker gets its content's hash in its name, so
// that a server may let browsers keep it for good; references to it are rewritten; the style sheet
// is inlined into index.html; the scripts are minified by esbuild and terser, and the comments and
// indentation of the style sheets left out; the service worker gets the list of files a first
// visit keeps and the site's version; and every file is stored beside it brotli- and
// gzip-compressed. index.html gets its Content-Security-Policy, and the settings for Apache
// (.htaccess) and nginx (nginx.conf) the same as a header. The site is one folder, the programs
// under programs/: the sources' folders are for their readers. The output depends on the inputs
// alone. The files are those of the two directories: every .wasm program, and every file of the
// page's sources.
// Usage: node web/make/build_site.mjs SOURCE_DIRECTORY PROGRAM_DIRECTORY SITE_DIRECTORY
//        TOOLS_DIRECTORY
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { basename, dirname, extname, join } from "node:path";
import { argv } from "node:process";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { headerPolicy, pagePolicy } from "./content_security_policy.mjs";
import { ICONS } from "./icons.mjs";

const [sourceDirectory, programDirectory, siteDirectory, toolsDirectory] = argv.slice(2);
// esbuild and terser, as the build installed them from the lockfile into TOOLS_DIRECTORY, where
// the libraries the page bundles are found too.
const tools = createRequire(join(toolsDirectory, "package.json"));
const { minify } = await import(pathToFileURL(tools.resolve("terser")));
const esbuild = await import(pathToFileURL(tools.resolve("esbuild")));
// The sources that keep their names or go into another file; every other one is hashed.
const UNHASHED = new Set(["index.html", "style.css", "service_worker.js"]);
// The modules the page loads, those of a source that is there: the console, the first visit's,
// which loads the others; the learning aids, after the first prompt; and those loaded only when
// asked for, which a first visit does not keep: the QR code of its address, the lesson's record
// in a learning platform (whose page keeps no offline copy), the practice mode, the worksheet, the
// teacher's form of a series of tasks.
const ENTRIES = [
    { source: "console/console_page.js" },
    { source: "aids/learning_aids.js" },
    { source: "classroom/address_code.js", onDemand: true },
    { source: "classroom/scorm_session.js", onDemand: true },
    { source: "practice/practice_view.js", onDemand: true },
    { source: "classroom/worksheet.js", onDemand: true },
    { source: "classroom/series_form.js", onDemand: true },
].filter(({ source }) => existsSync(join(sourceDirectory, source)));
const ON_DEMAND = new Set(
    ENTRIES.filter(({ onDemand }) => onDemand).map(({ source }) => basename(source)),
);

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

const styleSheet = (text) => withoutIndentation(withoutBlockComments(text));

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

// A file's references, written as "name" or "./name", changed to the hashed names.
function withHashedReferences(text, renamed) {
    let result = text;
    for (const [from, to] of renamed) {
        result = result.replaceAll(`"${from}"`, `"${to}"`).replaceAll(`"./${from}"`, `"./${to}"`);
    }
    return result;
}

const source = (name) => {
    const text = readFileSync(join(sourceDirectory, name), "utf8");
    return name.endsWith(".html") ? withoutLineComments(text) : text;
};

const POLICY = "@CONTENT_SECURITY_POLICY@";

const names = (text, name) => text.includes(`"${name}"`) || text.includes(`"./${name}"`);

// The paths of the files under a folder of the sources, in order.
function filesUnder(folder = "") {
    return readdirSync(join(sourceDirectory, folder), { withFileTypes: true })
        .flatMap((entry) => {
            const path = join(folder, entry.name);
            return entry.isDirectory() ? filesUnder(path) : [path];
        })
        .sort();
}

// The sources other than scripts that are hashed, by their names in the site, style sheets
// without their comments and indentation.
function assets() {
    const found = new Map();
    for (const path of filesUnder()) {
        if (!path.endsWith(".js") && !UNHASHED.has(path)) {
            if (found.has(basename(path))) {
                throw new Error(`two of the page's sources are named ${basename(path)}`);
            }
            const text = source(path);
            found.set(basename(path), path.endsWith(".css") ? styleSheet(text) : text);
        }
    }
    return found;
}

// The modules as esbuild bundles them, by their names in the site: the first visit's entries, and
// chunks of the code that they share, named by esbuild's hash, which the site's name of the chunk
// leaves out; and each module loaded on demand bundled on its own, with what it shares with the
// first visit's code copied in, so that a first visit fetches no chunk for it. An import of a
// module loaded on demand stays an import of its file in the site. esbuild's minified code, which
// terser then makes smaller still (50 brotli bytes of the first visit's 9000), and strings with
// double quotes.
const ON_DEMAND_FILES = new Set(
    ENTRIES.filter(({ onDemand }) => onDemand).map(({ source }) => join(sourceDirectory, source)),
);

const onDemandImports = {
    name: "on-demand-imports",
    setup(build) {
        build.onResolve({ filter: /\.js$/ }, ({ path, resolveDir, kind }) => {
            const file = join(resolveDir, path);
            return kind === "dynamic-import" && ON_DEMAND_FILES.has(file)
                ? { path: `./${basename(file)}`, external: true }
                : undefined;
        });
    },
};

async function bundle(entries) {
    const { outputFiles } = await esbuild.build({
        absWorkingDir: sourceDirectory,
        entryPoints: entries.map(({ source }) => source),
        bundle: true,
        splitting: true,
        format: "esm",
        write: false,
        outdir: "site",
        entryNames: "[name]",
        chunkNames: "chunk-[hash]",
        charset: "utf8",
        minify: true,
        nodePaths: [join(toolsDirectory, "node_modules")],
        plugins: [onDemandImports],
    });
    return outputFiles.map((file) => [basename(file.path), file.text]);
}

async function bundles() {
    const groups = [ENTRIES.filter(({ onDemand }) => !onDemand)];
    groups.push(...ENTRIES.filter(({ onDemand }) => onDemand).map((entry) => [entry]));
    const built = [];
    for (const entries of groups) {
        built.push(...(await bundle(entries)));
    }
    return new Map(built);
}

const siteName = (name) => name.replace(/^chunk-\w+/, "chunk");

// The names of the texts, each after those it names, so that its references can be rewritten to
// their hashed names.
function inReferenceOrder(texts) {
    const pending = [...texts.keys()].sort();
    const ordered = [];
    while (pending.length > 0) {
        const next = pending.findIndex((name) =>
            pending.every((other) => other === name || !names(texts.get(name), other)),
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
        `<style>\n${styleSheet(source("style.css"))}</style>`,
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

// The files a first visit keeps: those index.html names and those they name in turn, but for the
// modules loaded only when asked for and the PNG icons, which a home screen takes when the page
// is installed.
function firstVisitFiles(index, renamed, files) {
    const kept = new Set();
    const follow = (text) => {
        for (const [from, to] of renamed) {
            if (!kept.has(to) && !ON_DEMAND.has(from) && !to.endsWith(".png") && names(text, to)) {
                kept.add(to);
                if (!to.endsWith(".wasm")) {
                    follow(files.get(to).toString());
                }
            }
        }
    };
    follow(index);
    return [...kept].sort();
}

// The site's version follows index.html, which names every other file by its hash.
async function serviceWorker(index, renamed, files) {
    const cached = ["./", ...firstVisitFiles(index, renamed, files)];
    const version = hashOf(index).slice(0, 16);
    const named = (text, from, to) => replaceOnce(text, from, to, "service_worker.js");
    const withVersion = named(source("service_worker.js"), '"@VERSION@"', JSON.stringify(version));
    return minified(named(withVersion, '["@FILES@"]', JSON.stringify(cached)), false);
}

async function siteFiles() {
    const files = new Map();
    const renamed = new Map();
    const addHashed = (path, bytes) => {
        const name = hashedName(siteName(path), bytes);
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
    const texts = new Map([...assets(), ...(await bundles())]);
    for (const name of inReferenceOrder(texts)) {
        const text = texts.get(name);
        const shipped = name.endsWith(".js") ? await minified(text, true) : text;
        addHashed(name, Buffer.from(withHashedReferences(shipped, renamed)));
    }
    const index = indexPage(renamed);
    files.set("index.html", Buffer.from(index));
    files.set("service_worker.js", Buffer.from(await serviceWorker(index, renamed, files)));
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
