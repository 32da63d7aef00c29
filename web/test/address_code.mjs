// The QR code of the page's address, on a server that has the site under a path of its own as a
// school's server does: its modules not loaded before it is asked for, nor kept by the service
// worker for a first visit; the control reached and opened by keyboard, a target of 44 px; the
// code named by the address; Escape closes it and gives the focus back. In the light and the dark
// scheme, for a short address and one long enough for a version with version information, at
// the sizes of a projector (1280 x 720, and at 125 % and 200 % zoom), a phone held either way and
// a desktop: the dialog within the window with nothing to scroll, its title, code, address and
// button apart; in its screenshot, light for four modules around the code, the module's size
// taken from a finder pattern, and zbarimg (Debian's zbar-tools) reading the exact address.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { inflateSync } from "node:zlib";
import { DESKTOP, WAIT_MS, prompt } from "./fixtures.mjs";
import { type, waitForScreenText } from "./page.mjs";

const BASE = "/klasse/7b/rechenuebungen/";
const ON_DEMAND = /address_code\.[0-9a-f]+\.js/;
// The side of the least touch target, in CSS pixels.
const TARGET_PX = 44;
const ADDRESSES = [
    `${BASE}#teilung`,
    `${BASE}?${"thema=division-mit-rest&".repeat(6)}klasse=7b#rechteck`,
];
const SIZES = [
    { width: 640, height: 360, deviceScaleFactor: 2 },
    { width: 1024, height: 576 },
    { width: 1280, height: 720 },
    { width: 844, height: 390 },
    { width: 320, height: 568 },
    { width: 390, height: 844 },
    DESKTOP,
];
// The light margin a reader needs around the code, in modules.
const QUIET_ZONE = 4;
// A finder pattern is this many modules wide.
const FINDER = 7;
// Grey levels below this are dark, the others light.
const DARK = 128;

// A PNG as the engines write their screenshots (8 bits, RGB or RGBA, not interlaced): its width,
// height and the grey level of a pixel.
function decodePng(file) {
    const chunks = [];
    let header = null;
    for (let at = 8; at < file.length; ) {
        const length = file.readUInt32BE(at);
        const kind = file.toString("latin1", at + 4, at + 8);
        const data = file.subarray(at + 8, at + 8 + length);
        if (kind === "IHDR") {
            header = { width: data.readUInt32BE(0), height: data.readUInt32BE(4), type: data[9] };
        } else if (kind === "IDAT") {
            chunks.push(data);
        }
        at += length + 12;
    }
    const { width, height, type: colour } = header;
    const channels = colour === 6 ? 4 : 3;
    const stride = width * channels;
    const raw = inflateSync(Buffer.concat(chunks));
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        for (let x = 0; x < stride; x++) {
            const left = x >= channels ? pixels[y * stride + x - channels] : 0;
            const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
            const corner = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
            const guess = left + up - corner;
            const nearest = [left, up, corner].reduce((best, value) =>
                Math.abs(guess - value) < Math.abs(guess - best) ? value : best,
            );
            const predicted = [0, left, up, (left + up) >>> 1, nearest][filter];
            pixels[y * stride + x] = raw[y * (stride + 1) + 1 + x] + predicted;
        }
    }
    const grey = (x, y) => {
        const at = y * stride + x * channels;
        return 0.2126 * pixels[at] + 0.7152 * pixels[at + 1] + 0.0722 * pixels[at + 2];
    };
    return { width, height, grey };
}

// The code's dark modules within the picture's box (device pixels), the module's size from the top
// row of the upper left finder pattern, and the light margin around the modules, in modules.
function quietZone(picture, { left, top, right, bottom }) {
    const box = { left: right, top: bottom, right: left, bottom: top };
    for (let y = top + 1; y < bottom - 1; y++) {
        for (let x = left + 1; x < right - 1; x++) {
            if (picture.grey(x, y) < DARK) {
                box.left = Math.min(box.left, x);
                box.right = Math.max(box.right, x);
                box.top = Math.min(box.top, y);
                box.bottom = Math.max(box.bottom, y);
            }
        }
    }
    let run = 0;
    while (picture.grey(box.left + run, box.top + 1) < DARK) {
        run++;
    }
    const module = run / FINDER;
    const lightRing = (distance) => {
        const [x0, y0] = [box.left - distance, box.top - distance];
        const [x1, y1] = [box.right + distance, box.bottom + distance];
        if (x0 < 0 || y0 < 0 || x1 >= picture.width || y1 >= picture.height) {
            return false;
        }
        for (let step = 0; step <= x1 - x0 || step <= y1 - y0; step++) {
            const along = [
                [x0 + step, y0],
                [x0 + step, y1],
                [x0, y0 + step],
                [x1, y0 + step],
            ].filter(([x, y]) => x <= x1 && y <= y1);
            if (along.some(([x, y]) => picture.grey(x, y) < DARK)) {
                return false;
            }
        }
        return true;
    };
    let margin = 0;
    while (margin < QUIET_ZONE * module && lightRing(margin + 1)) {
        margin++;
    }
    // Counted in whole pixels, the margin may come out a pixel short.
    return { module, modules: (margin + 1) / module };
}

export async function readScreenshot(page) {
    const folder = await mkdtemp(join(tmpdir(), "address-code-"));
    try {
        const file = join(folder, "code.png");
        await page.screenshot({ path: file });
        const { stdout } = await promisify(execFile)("zbarimg", ["--raw", "-q", file]).catch(
            () => ({ stdout: "" }),
        );
        return { read: stdout.replace(/\n$/, ""), picture: decodePng(await readFile(file)) };
    } finally {
        await rm(folder, { recursive: true, force: true });
    }
}

async function openDialog(page, address) {
    const program = address.split("#")[1];
    await page.goto("about:blank");
    await page.goto(address);
    await waitForScreenText(page, prompt(program, 0));
    const loaded = await page.evaluate(() =>
        performance.getEntriesByType("resource").map((entry) => entry.name),
    );
    assert.deepEqual(loaded.filter((name) => ON_DEMAND.test(name)), [], "loaded before asked for");
    const target = await page.evaluate(() => {
        const button = document.getElementById("show-address-code");
        button.focus();
        const { width, height } = button.getBoundingClientRect();
        return { width, height, label: button.textContent };
    });
    assert.equal(target.label, "QR-Code für die Klasse");
    assert.ok(target.width >= TARGET_PX && target.height >= TARGET_PX, JSON.stringify(target));
    await type(page, ["Enter"]);
    await page.waitForFunction(() => document.getElementById("address-code")?.open, {
        timeout: WAIT_MS,
    });
}

// The dialog's parts and the window, in CSS pixels, as [left, top, right, bottom].
const layout = (page) =>
    page.evaluate(() => {
        const dialog = document.getElementById("address-code");
        const box = (element) => {
            const { left, top, right, bottom } = element.getBoundingClientRect();
            return [left, top, right, bottom];
        };
        const parts = ["h2", "svg", ".address", "button"];
        return {
            window: [0, 0, innerWidth, innerHeight],
            dialog: box(dialog),
            scrolls: dialog.scrollHeight > dialog.clientHeight,
            parts: Object.fromEntries(parts.map((part) => [part, box(dialog.querySelector(part))])),
            scale: devicePixelRatio,
            href: location.href,
            label: dialog.querySelector("svg").getAttribute("aria-label"),
            text: dialog.querySelector(".address").textContent,
            focused: dialog.contains(document.activeElement)
                ? document.activeElement.id || document.activeElement.localName
                : null,
        };
    });

const inside = (inner, outer) =>
    inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
const apart = (a, b) => a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];

// The dialog's title and code in view as it opens, with the focus on the title; the whole dialog
// without anything to scroll where it must fit; the button reached by Tab, in view then.
async function checkDialog(page, address, size, mustFit) {
    const shown = await layout(page);
    const where = `${size.width} x ${size.height}: ${JSON.stringify(shown)}`;
    assert.deepEqual([shown.href, shown.label, shown.text, shown.focused], [
        address,
        `QR-Code der Adresse ${address}`,
        address,
        "address-code-title",
    ]);
    const { h2, svg } = shown.parts;
    assert.ok(inside(shown.dialog, shown.window), `not within the window at ${where}`);
    assert.ok(inside(h2, shown.dialog) && inside(svg, shown.dialog), `title or code away ${where}`);
    const parts = Object.values(shown.parts);
    if (mustFit) {
        assert.ok(!shown.scrolls, `scrolls at ${where}`);
        assert.ok(parts.every((part) => inside(part, shown.dialog)), `a part outside ${where}`);
        parts.forEach((part, index) =>
            parts.slice(index + 1).forEach((other) => assert.ok(apart(part, other), where)),
        );
    }
    const { read, picture } = await readScreenshot(page);
    const [left, top, right, bottom] = svg.map((edge) => Math.round(edge * shown.scale));
    const zone = quietZone(picture, { left, top, right, bottom });
    assert.ok(zone.module >= 1 && zone.modules >= QUIET_ZONE, `${JSON.stringify(zone)} ${where}`);
    assert.equal(read, address, where);
    // An engine may stop at the address first when it scrolls.
    let next = shown;
    for (let tabs = 0; tabs < 2 && next.focused !== "button"; tabs++) {
        await type(page, ["Tab"]);
        next = await layout(page);
    }
    assert.equal(next.focused, "button", `the button not focused at ${where}`);
    assert.ok(inside(next.parts.button, next.dialog), `the button away at ${where}`);
}

async function checkSizes(page, origin, screenshot) {
    for (const [index, path] of ADDRESSES.entries()) {
        const address = `${origin}${path}`;
        for (const size of SIZES) {
            await page.setViewport(size);
            await openDialog(page, address);
            await screenshot(`address-code-${index}-${size.width}x${size.height}`);
            await checkDialog(page, address, size, index === 0 || size.width > size.height);
        }
        await type(page, ["Escape"]);
        await page.waitForFunction(() => !document.getElementById("address-code").open, {
            timeout: WAIT_MS,
        });
        assert.equal(await page.evaluate(() => document.activeElement.id), "show-address-code");
    }
}

const SCHEMES = [
    { scheme: "light", darkAndStill: false },
    { scheme: "dark", darkAndStill: true },
];

export const checks = SCHEMES.map(({ scheme, darkAndStill }) => ({
    name: `QR code of the page's address, ${scheme} scheme`,
    darkAndStill,
    run: ({ page, withServer, screenshot }) =>
        withServer(
            async (server) => {
                await checkSizes(page, server.origin, (name) => screenshot(`${name}-${scheme}`));
                const worker = await page.evaluate(() =>
                    fetch("service_worker.js").then((response) => response.text()),
                );
                assert.ok(worker.includes("console_page."), "no file list in the worker");
                assert.doesNotMatch(worker, ON_DEMAND, "kept for a first visit");
            },
            { base: BASE },
        ),
}));
