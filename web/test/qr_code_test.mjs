#!/usr/bin/env node
// The QR code the page draws of its address (site/classroom/address_code.js, through the npm
// library qrcode-generator) under Node.js, each code drawn into a greyscale image with its quiet
// zone and read back by zbarimg (Debian's zbar-tools): for every version, addresses of the least
// and the most bytes it holds at level M and some between, in the version the standard's table of
// capacities gives, at level M as its format information says; an address beyond ASCII as
// location.href gives it; and an address longer than any version holds refused.
// Usage: node web/test/qr_code_test.mjs
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { availableParallelism, tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { promisify } from "node:util";
import { addressModules } from "../site/classroom/address_code.js";

const SCALE = 4;
const QUIET_ZONE = 4;
// The bytes that each version holds in byte mode at level M (ISO/IEC 18004, table 7).
const CAPACITY = [
    0, 14, 26, 42, 62, 84, 106, 122, 152, 180, 213, 251, 287, 331, 362, 412, 450, 504, 560, 624,
    666, 711, 779, 857, 911, 997, 1059, 1125, 1190, 1264, 1370, 1452, 1538, 1628, 1722, 1809, 1911,
    1989, 2099, 2213, 2331,
];
// Texts between the least and the most of a version, besides those two.
const BETWEEN = 3;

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

const shared = { folder: null };
before(async () => {
    shared.folder = await mkdtemp(join(tmpdir(), "qr-code-"));
});
after(() => rm(shared.folder, { recursive: true, force: true }));

async function readBack(modules, name) {
    const path = join(shared.folder, `${name}.pgm`);
    await writeFile(path, image(modules));
    try {
        const { stdout } = await promisify(execFile)("zbarimg", ["--raw", "-q", path], {
            maxBuffer: 1 << 20,
        });
        return stdout.replace(/\n$/, "");
    } catch {
        return null;
    } finally {
        await rm(path);
    }
}

const version = (modules) => (modules.length - 17) / 4;

// The level and the mask from both copies of the format information, as the standard places
// them: bits 0 to 7 along row 8 from the right edge and 8 to 14 up column 8 to the bottom edge;
// and bits 0 to 5 down column 8, 6 to 8 round the corner, 9 to 14 along row 8 to the left edge.
function format(modules) {
    const size = modules.length;
    const word = (positions) =>
        positions.reduce((bits, [x, y], index) => bits | (Number(modules[y][x]) << index), 0);
    const beside = [];
    const corner = [];
    for (let index = 0; index < 15; index++) {
        beside.push(index < 8 ? [size - 1 - index, 8] : [8, size - 15 + index]);
    }
    for (let index = 0; index < 6; index++) {
        corner.push([8, index]);
    }
    corner.push([8, 7], [8, 8], [7, 8]);
    for (let index = 9; index < 15; index++) {
        corner.push([14 - index, 8]);
    }
    const [first, second] = [word(beside), word(corner)].map((bits) => (bits ^ 0x5412) >>> 10);
    assert.equal(first, second, "the format information's two copies differ");
    return { level: first >>> 3, mask: first & 7 };
}

// A pseudo-random number below a bound, the same on every run.
let seed = 2024;
function random(below) {
    seed = (seed * 48271) % 2147483647;
    return seed % below;
}

// An address of exactly the characters asked for, after its start: those of an address.
const START = "https://";
const CHARACTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~/?#&=%:";

function address(length) {
    let result = START;
    while (result.length < length) {
        result += CHARACTERS[random(CHARACTERS.length)];
    }
    return result;
}

// The lengths each version is tried with: its least, its most and some between.
function lengths(versionNumber) {
    const least = Math.max(CAPACITY[versionNumber - 1] + 1, START.length);
    const most = CAPACITY[versionNumber];
    const between = Array.from({ length: BETWEEN }, () => least + random(most - least + 1));
    return [least, most, ...between];
}

// Runs the tasks, as many at a time as the machine has processors.
async function inParallel(tasks) {
    const results = [];
    let next = 0;
    const worker = async () => {
        while (next < tasks.length) {
            const index = next++;
            results[index] = await tasks[index]();
        }
    };
    await Promise.all(Array.from({ length: availableParallelism() }, worker));
    return results;
}

// The address and the version the table gives for it.
function cases() {
    const found = [];
    for (let expected = 1; expected < CAPACITY.length; expected++) {
        for (const length of lengths(expected)) {
            found.push({ text: address(length), expected });
        }
    }
    // Beyond ASCII, location.href has the address percent-encoded and its host in punycode.
    const href = new URL("https://schüler.example/übungen/?thema=€#teilung").href;
    return [...found, { text: href, expected: CAPACITY.findIndex((most) => most >= href.length) }];
}

test("every version, its least and most bytes and some between, read back", async () => {
    const failures = await inParallel(
        cases().map((entry, index) => async () => {
            const modules = addressModules(entry.text);
            const read = await readBack(modules, `code-${index}`);
            const got = { version: version(modules), ...format(modules), read };
            const wanted = { version: entry.expected, level: 0, mask: got.mask, read: entry.text };
            const failed = JSON.stringify(got) !== JSON.stringify(wanted);
            return failed ? `${JSON.stringify(got)}, not ${JSON.stringify(wanted)}` : null;
        }),
    );
    assert.deepEqual(
        failures.filter((failure) => failure !== null),
        [],
        "codes not of the version the table gives, not at level M, or not read back as the address",
    );
});

test("more than the largest version holds", () => {
    assert.throws(() => addressModules(address(CAPACITY.at(-1) + 1)));
});
