// The page without a network: after one visit the service worker keeps it, with the manifest and
// icons a home screen needs; a network that keeps silent is not waited for.
import assert from "node:assert/strict";
import { RECHTECK, SILENCE_WAIT_MS, TEILUNG, WAIT_MS, WECHSEL, prompt } from "./fixtures.mjs";
import { screen, type, typeSteps, waitForEnd, waitForScreenText } from "./page.mjs";

// An image's width x height as the browser decodes it, after a check of its type.
const imageSize = (page, src, type) =>
    page.evaluate(
        async (address, wanted) => {
            const answer = await fetch(address);
            if (!answer.ok || answer.headers.get("content-type") !== wanted) {
                return `${answer.status} ${answer.headers.get("content-type")}`;
            }
            const image = await createImageBitmap(await answer.blob());
            return `${image.width}x${image.height}`;
        },
        src,
        type,
    );

const waitForServiceWorker = (page) =>
    page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: WAIT_MS });

// After one visit the service worker controls the page and the caches of older versions are
// gone; the manifest names PNG icons of the sizes it gives, and the page an icon for a home screen.
// Where the engine has the DevTools protocol, the manifest is also valid and the page installable
// as the browser sees it.
async function visitAndCheckManifest(page, server, devtools) {
    // A cache an older version of the site left behind.
    await page.goto(`${server.origin}/service_worker.js`);
    await page.evaluate(() => caches.open("rechenuebungen-0000000000000000"));
    await page.goto(`${server.origin}/#rechteck`);
    await waitForScreenText(page, prompt("rechteck", 0));
    await waitForServiceWorker(page);
    const cacheNames = await page.evaluate(() => caches.keys());
    assert.equal(cacheNames.length, 1, cacheNames.join(", "));
    assert.notEqual(cacheNames[0], "rechenuebungen-0000000000000000");
    const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        return (await fetch(link.href)).json();
    });
    assert.equal(manifest.name, "Rechenübungen");
    assert.ok(manifest.short_name && manifest.start_url && manifest.display === "standalone");
    const icons = manifest.icons.filter((icon) => icon.type === "image/png");
    const touchIcon = await page.evaluate(
        () => document.querySelector('link[rel="apple-touch-icon"]')?.getAttribute("href"),
    );
    assert.ok(touchIcon, "no apple-touch-icon");
    for (const icon of [...icons, { src: touchIcon, sizes: "180x180", type: "image/png" }]) {
        assert.equal(await imageSize(page, icon.src, icon.type), icon.sizes, icon.src);
    }
    const purposes = icons.map((icon) => `${icon.sizes} ${icon.purpose}`).sort();
    assert.deepEqual(purposes, ["192x192 any", "512x512 any", "512x512 maskable"]);
    if (devtools) {
        const client = await page.createCDPSession();
        const { errors } = await client.send("Page.getAppManifest");
        assert.deepEqual(errors, []);
        const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
        assert.deepEqual(installabilityErrors, []);
    }
}

// The QR dialog opened and closed, its module, loaded only when asked for, then in the service
// worker's cache (not only in the browser's, which may drop it).
async function showAddressCode(page) {
    await page.click("#show-address-code");
    await page.waitForFunction(() => document.getElementById("address-code")?.open, {
        timeout: WAIT_MS,
    });
    await type(page, ["Escape"]);
    await page.waitForFunction(
        async () => {
            const [module] = performance
                .getEntriesByType("resource")
                .filter(({ name }) => /\/address_code\.[0-9a-f]{12}\.js$/.test(name));
            return module !== undefined && (await caches.match(module.name)) !== undefined;
        },
        { timeout: WAIT_MS },
    );
}

// With the server gone, a reload shows the page and all three exercises run, and the QR dialog,
// opened once before, opens again.
const checkOffline = ({ page, withServer, can }) =>
    withServer(async (server) => {
        await visitAndCheckManifest(page, server, can("devtools"));
        await showAddressCode(page);
        await server.stop();
        await page.reload();
        for (const dialogue of [RECHTECK, TEILUNG, WECHSEL]) {
            await page.evaluate((program) => {
                location.hash = `#${program}`;
            }, dialogue.program);
            await typeSteps(page, dialogue);
            await type(page, ["Enter"]);
            await waitForEnd(page);
            assert.deepEqual(await screen(page), dialogue.screen, `${dialogue.program} offline`);
        }
        await showAddressCode(page);
    });

// A network that connects and says nothing: the stored page comes after a few seconds, not after
// the browser has given up. Once the server answers again, a new version of the page is taken.
const checkSilentNetwork = ({ page, withServer }) =>
    withServer(async (server) => {
        const first = prompt("rechteck", 0);
        await page.goto(`${server.origin}/#rechteck`);
        await waitForServiceWorker(page);
        await waitForScreenText(page, first);
        const silence = server.hold(/./);
        const start = Date.now();
        await page.reload();
        await waitForScreenText(page, first);
        const waited = Date.now() - start;
        assert.ok(waited < SILENCE_WAIT_MS, `the page came after ${waited} ms`);
        silence.release();
        server.setPageNote("new version");
        await page.reload();
        await waitForScreenText(page, first);
        const note = await page.evaluate(
            () => document.querySelector('meta[name="site-note"]')?.content ?? null,
        );
        assert.equal(note, "new version");
        return `the stored page after ${waited} ms of silence`;
    });

export const checks = [
    {
        name: "offline after one visit, manifest, icons, service worker",
        run: checkOffline,
        // Chromium judges installability only for a page in the browser's own context.
        ownContext: true,
    },
    { name: "a network that keeps silent", run: checkSilentNetwork },
];
