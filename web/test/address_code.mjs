// The QR code of the page's address, on a server that has the site under a path of its own as a
// school's server does: its modules not loaded before it is asked for, nor kept by the service
// worker for a first visit; the control reached and opened by keyboard, a target of 44 px; the
// code named by the address; the screenshot decoded by zbarimg (Debian's zbar-tools) back to the
// exact address, a short one and one long enough for a version with version information; Escape
// closes it and gives the focus back.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { WAIT_MS, prompt } from "./fixtures.mjs";
import { type, waitForScreenText } from "./page.mjs";

const BASE = "/klasse/7b/rechenuebungen/";
const ON_DEMAND = /(address_code|qr_code)\.[0-9a-f]+\.js/;
// The side of the least touch target, in CSS pixels.
const TARGET_PX = 44;
const ADDRESSES = [
    `${BASE}#teilung`,
    `${BASE}?${"thema=division-mit-rest&".repeat(6)}klasse=7b#rechteck`,
];

async function decoded(page) {
    const folder = await mkdtemp(join(tmpdir(), "address-code-"));
    try {
        const picture = join(folder, "code.png");
        await page.screenshot({ path: picture });
        const { stdout } = await promisify(execFile)("zbarimg", ["--raw", "-q", picture]);
        return stdout.replace(/\n$/, "");
    } finally {
        await rm(folder, { recursive: true, force: true });
    }
}

async function checkAddress(page, address, screenshot) {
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
    const shown = await page.evaluate(() => ({
        href: location.href,
        label: document.querySelector("#address-code svg").getAttribute("aria-label"),
        text: document.querySelector("#address-code .address").textContent,
    }));
    const label = `QR-Code der Adresse ${address}`;
    assert.deepEqual(shown, { href: address, label, text: address });
    await screenshot();
    assert.equal(await decoded(page), address);
    await type(page, ["Escape"]);
    await page.waitForFunction(() => !document.getElementById("address-code").open, {
        timeout: WAIT_MS,
    });
    assert.equal(await page.evaluate(() => document.activeElement.id), "show-address-code");
}

export const checks = [
    {
        name: "QR code of the page's address",
        run: ({ page, withServer, screenshot }) =>
            withServer(
                async (server) => {
                    for (const [index, address] of ADDRESSES.entries()) {
                        await checkAddress(page, `${server.origin}${address}`, () =>
                            screenshot(`address-code-${index}`),
                        );
                    }
                    const worker = await page.evaluate(() =>
                        fetch("service_worker.js").then((response) => response.text()),
                    );
                    assert.ok(worker.includes("console_page."), "no file list in the worker");
                    assert.doesNotMatch(worker, ON_DEMAND, "kept for a first visit");
                },
                { base: BASE },
            ),
    },
];
