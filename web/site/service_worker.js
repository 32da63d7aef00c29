// Keeps the whole site for use without a network. The build writes the site's version and its
// files into the two constants below; a new version is stored beside the old one on install and
// takes over at once, and the caches of older versions are deleted. Pages are asked of the
// network first, so that a new version is seen as soon as there is one, but a network that has not
// answered within PAGE_WAIT_MS (a crowded wireless network that connects and then says nothing)
// is not waited for when the page is in the cache. Every other file carries its content's hash in
// its name and is answered from the cache; one not in the list (a module loaded only when asked
// for) is stored once the page has fetched it, so that it works offline afterwards.
const VERSION = "@VERSION@";
const FILES = ["@FILES@"];
const CACHE = `rechenuebungen-${VERSION}`;
const PAGE_WAIT_MS = 3000;

self.addEventListener("install", (event) => {
    event.waitUntil(
        caches
            .open(CACHE)
            .then((cache) => cache.addAll(FILES))
            .then(() => self.skipWaiting()),
    );
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((names) =>
                Promise.all(
                    names.filter((name) => name !== CACHE).map((name) => caches.delete(name)),
                ),
            )
            .then(() => self.clients.claim()),
    );
});

const silence = (ms) =>
    new Promise((resolve) => {
        setTimeout(resolve, ms);
    });

async function page(request) {
    const answer = fetch(request);
    const first = await Promise.race([answer.catch(() => null), silence(PAGE_WAIT_MS)]);
    if (first) {
        return first;
    }
    // The network failed or kept silent: the stored page if there is one, else the network's.
    const stored = await (await caches.open(CACHE)).match("./");
    return stored ?? answer;
}

async function file(request) {
    const cache = await caches.open(CACHE);
    const stored = await cache.match(request);
    if (stored) {
        return stored;
    }
    const answer = await fetch(request);
    if (answer.ok && /\.[0-9a-f]{12}\.\w+$/.test(new URL(request.url).pathname)) {
        cache.put(request, answer.clone());
    }
    return answer;
}

self.addEventListener("fetch", (event) => {
    const { request } = event;
    if (request.method !== "GET" || new URL(request.url).origin !== location.origin) {
        return;
    }
    event.respondWith(request.mode === "navigate" ? page(request) : file(request));
});
