#!/usr/bin/env node
// The page's QR encoder (site/qr_code.js) under Node.js, each code drawn into a greyscale image
// with its quiet zone and read back by zbarimg (Debian's zbar-tools): texts that fill versions
// at the edges of level M's capacities (the first; 8, with version information; 13, with the
// 16-bit count and blocks of two lengths; the largest), and UTF-8; and a text more than any
// version holds refused.
// Usage: node web/test/qr_code_test.mjs
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { promisify } from "node:util";
import { qrCode } from "../site/qr_code.js";

const SCALE = 4;
const QUIET_ZONE = 4;

// A binary greyscale image (PGM) of the modules, dark on white.
function image(modules) {
    const side = (modules.length + 2 * QUIET_ZONE) * SCALE;
    const pixels = Buffer.alloc(side * side, 255);
    modules.forEach((row, y) =>
        row.forEach((dark, x) => {
            for (let dy = 0; dy < SCALE; dy++) {
                const start = ((y + QUIET_ZONE) * SCALE + dy) * side + (x + QUIET_ZONE) * SCALE;
                pixels.fill(dark ? 0 : 255, start, start + SCALE);
            }
        }),
    );
    return Buffer.concat([Buffer.from(`P5 ${side} ${side} 255\n`), pixels]);
}

async function readBack(modules) {
    const folder = await mkdtemp(join(tmpdir(), "qr-code-"));
    try {
        const path = join(folder, "code.pgm");
        await writeFile(path, image(modules));
        const { stdout } = await promisify(execFile)("zbarimg", ["--raw", "-q", path]);
        return stdout.replace(/\n$/, "");
    } finally {
        await rm(folder, { recursive: true, force: true });
    }
}

const version = (modules) => (modules.length - 17) / 4;

const CASES = [
    { text: "a", version: 1 },
    { text: `https://schule.example/${"mathe/".repeat(20)}#rechteck`, version: 8 },
    { text: `https://schule.example/?${"thema=division&".repeat(20)}`, version: 13 },
    { text: "z".repeat(2331), version: 40 },
    { text: `Rechenübungen für die Klasse 5b: ${"Größe ".repeat(10)}`, version: 7 },
];

for (const { text, version: expected } of CASES) {
    test(`${text.length} characters, version ${expected}`, async () => {
        const modules = qrCode(text);
        assert.equal(version(modules), expected);
        assert.equal(await readBack(modules), text);
    });
}

test("more than the largest version holds", () => {
    assert.throws(() => qrCode("z".repeat(2332)), RangeError);
});
