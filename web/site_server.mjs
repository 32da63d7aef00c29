// A static file server for the site as its README.txt asks one to serve it: a file's brotli
// or gzip form when the browser accepts it, hashed file names kept for a year, everything else
// (index.html, the service worker) revalidated on every use.
import { createHash } from "node:crypto";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, normalize } from "node:path";

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".webmanifest": "application/manifest+json",
};
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;
const ENCODINGS = [
    ["br", ".br"],
    ["gzip", ".gz"],
];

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

async function answer(directory, request, response) {
    const path = decodeURIComponent(new URL(request.url, "http://site").pathname);
    const relative = normalize(path.endsWith("/") ? `${path}index.html` : path);
    const type = TYPES[extname(relative)];
    if (relative.includes("..") || !type) {
        response.writeHead(404).end();
        return;
    }
    const file = join(directory, relative);
    const { body, encoding } = await readEncoded(file, request.headers["accept-encoding"] ?? "");
    const tag = `"${createHash("sha256").update(body).digest("hex").slice(0, 20)}"`;
    const headers = {
        "Content-Type": type,
        "Cache-Control": HASHED.test(relative) ? "public, max-age=31536000, immutable" : "no-cache",
        ETag: tag,
        Vary: "Accept-Encoding",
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

// Serves directory on a free port of 127.0.0.1; gives its origin, the bytes it has sent so far
// (headers included), and a function that stops it, closing open connections too, as a network
// cut would.
export async function startServer(directory) {
    const sockets = new Set();
    const server = createServer((request, response) => {
        answer(directory, request, response).catch(() => {
            if (!response.headersSent) {
                response.writeHead(404);
            }
            response.end();
        });
    });
    server.on("connection", (socket) => sockets.add(socket));
    server.listen(0, "127.0.0.1");
    await new Promise((resolve) => server.once("listening", resolve));
    const stop = () =>
        new Promise((resolve) => {
            server.close(resolve);
            server.closeAllConnections();
        });
    const bytesSent = () => [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
    return { origin: `http://127.0.0.1:${server.address().port}`, bytesSent, stop };
}
