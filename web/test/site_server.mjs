// A static file server for the site as its README.txt asks one to serve it: a file's brotli
// or gzip form when the browser accepts it, hashed file names kept for a year, everything else
// (index.html, the service worker) revalidated on every use, the page's policy and nosniff.
import { createHash } from "node:crypto";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { extname, join, normalize } from "node:path";
import { headerPolicy, policyInPage } from "../make/content_security_policy.mjs";

export const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
};
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;
const ENCODINGS = [
    ["br", ".br"],
    ["gzip", ".gz"],
];

// A script of the test's own that keeps the page's script errors in pageErrors, for a browser
// driver that reports none (classic WebDriver). It runs before the page's own scripts.
const ERROR_RECORDER = `globalThis.pageErrors = [];
addEventListener("error", (event) => pageErrors.push(event.message));
addEventListener("unhandledrejection", (event) => pageErrors.push(\`unhandled: \${event.reason}\`));
`;

// The page with what the test adds to its head: the error recorder, and a note, as a new version
// of the site would differ from the old.
function withAdditions(page, { note, recordErrors }) {
    const added = [
        ...(recordErrors ? ['<script src="/page-errors.js"></script>'] : []),
        ...(note ? [`<meta name="site-note" content="${note}">`] : []),
    ];
    return Buffer.from(page.replace("<head>", ["<head>", ...added].join("\n")));
}

async function readEncoded(path, accepted) {
    for (const [encoding, suffix] of ENCODINGS) {
        if (accepted.includes(encoding)) {
            try {
                return { body: await readFile(path + suffix), encoding };
            } catch {
                // No compressed form: the next one, or the file itself.
            }
        }
    }
    return { body: await readFile(path), encoding: null };
}

// A page of the test's own that shows an address of the site in a frame of the width and height
// its query gives: a viewport narrower than a browser's window can be made. The frame is a block,
// so that no line's gap under it makes the page higher than the frame.
const VIEWPORT_FRAME = `<!doctype html>
<html lang="de"><title>Rahmen</title><body style="margin: 0">
<iframe id="viewport" title="Seite" style="border: 0; display: block"></iframe>
<script>
    const query = new URLSearchParams(location.search);
    const frame = document.getElementById("viewport");
    frame.style.width = query.get("width") + "px";
    frame.style.height = query.get("height") + "px";
    frame.src = query.get("src");
</script>
`;

// axe-core for the test, from the site's origin: the page's policy lets no other script in.
export const AXE_PATH = "/axe.min.js";
const AXE = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

// The policy a server sends with the site in a directory, read once from its index.html.
const policies = new Map();
function policyOf(directory) {
    if (!policies.has(directory)) {
        const page = readFile(join(directory, "index.html"), "utf8");
        policies.set(directory, page.then((text) => headerPolicy(policyInPage(text))));
    }
    return policies.get(directory);
}

// What the test adds to the site.
const TEST_FILES = new Set(["/viewport-frame.html", "/page-errors.js", AXE_PATH]);

async function answer(directory, request, response, additions) {
    const path = decodeURIComponent(new URL(request.url, "http://site").pathname);
    if (path === "/viewport-frame.html") {
        response.writeHead(200, { "Content-Type": TYPES[".html"] }).end(VIEWPORT_FRAME);
        return;
    }
    if (path === AXE_PATH) {
        response.writeHead(200, { "Content-Type": TYPES[".js"] }).end(await readFile(AXE));
        return;
    }
    if (path === "/page-errors.js" && additions.recordErrors) {
        response.writeHead(200, { "Content-Type": TYPES[".js"] }).end(ERROR_RECORDER);
        return;
    }
    const relative = normalize(path.endsWith("/") ? `${path}index.html` : path);
    const type = TYPES[extname(relative)];
    if (relative.includes("..") || !type) {
        response.writeHead(404).end();
        return;
    }
    const file = join(directory, relative);
    const added = additions.note || additions.recordErrors;
    const { body, encoding } = added && relative === "/index.html"
        ? { body: withAdditions(await readFile(file, "utf8"), additions), encoding: null }
        : await readEncoded(file, request.headers["accept-encoding"] ?? "");
    const tag = `"${createHash("sha256").update(body).digest("hex").slice(0, 20)}"`;
    const headers = {
        "Content-Type": type,
        "Cache-Control": HASHED.test(relative) ? "public, max-age=31536000, immutable" : "no-cache",
        ETag: tag,
        Vary: "Accept-Encoding",
        "Content-Security-Policy": await policyOf(directory),
        "X-Content-Type-Options": "nosniff",
    };
    if (encoding) {
        headers["Content-Encoding"] = encoding;
    }
    if (request.headers["if-none-match"] === tag) {
        response.writeHead(304, headers).end();
        return;
    }
    response.writeHead(200, headers).end(request.method === "HEAD" ? undefined : body);
}

function answerOrFail(directory, request, response, additions) {
    answer(directory, request, response, additions).catch(() => {
        if (!response.headersSent) {
            response.writeHead(404);
        }
        response.end();
    });
}

// Serves directory on a free port of 127.0.0.1; gives its origin, the bytes it has sent so far
// (headers included), a function that stops it, closing open connections too, as a network cut
// would, and one that holds the requests whose path matches a pattern unanswered, as a network
// that connects and then says nothing does, until the release it gives is called, and one that
// puts a note into the page's head, for a new version of the site. With recordErrors, the page
// keeps its script errors in pageErrors (see ERROR_RECORDER). With a base path ("/a/b/"), the site
// is at that path of the server, as on a school's server, and nothing else is but the test's own
// files.
export async function startServer(directory, { recordErrors = false, base = "/" } = {}) {
    const sockets = new Set();
    const held = { pattern: null, requests: [] };
    const additions = { note: null, recordErrors };
    const server = createServer((request, response) => {
        const asked = new URL(request.url, "http://site").pathname;
        if (!TEST_FILES.has(asked)) {
            if (!request.url.startsWith(base)) {
                response.writeHead(404).end();
                return;
            }
            request.url = `/${request.url.slice(base.length)}`;
        }
        const path = new URL(request.url, "http://site").pathname;
        // The test's own files are never held: the page waits for its error recorder.
        if (held.pattern?.test(path) && !TEST_FILES.has(path)) {
            held.requests.push(() => answerOrFail(directory, request, response, additions));
        } else {
            answerOrFail(directory, request, response, additions);
        }
    });
    const setPageNote = (text) => {
        additions.note = text;
    };
    const hold = (pattern) => {
        held.pattern = pattern;
        return {
            seen: () => held.requests.length > 0,
            release: () => {
                held.pattern = null;
                for (const answerHeld of held.requests.splice(0)) {
                    answerHeld();
                }
            },
        };
    };
    server.on("connection", (socket) => sockets.add(socket));
    const { origin, stop } = await listenOnLoopback(server);
    const bytesSent = () => [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
    return { origin, bytesSent, stop, hold, setPageNote };
}

// Starts an HTTP server on a free loopback port: its origin, and a stop that ends its connections.
export async function listenOnLoopback(server) {
    server.listen(0, "127.0.0.1");
    await new Promise((resolve) => server.once("listening", resolve));
    const stop = () =>
        new Promise((resolve) => {
            server.close(resolve);
            server.closeAllConnections();
        });
    return { origin: `http://127.0.0.1:${server.address().port}`, stop };
}
