#!/usr/bin/env node
// The page's QR encoder (site/qr_code.js) under Node.js, each code drawn into a greyscale image
// with its quiet zone and read back by zbarimg (Debian's zbar-tools): for every version, texts of
// the least and the most bytes it holds at level M and some between, of ASCII and of UTF-8 (one
// byte less, for the mark of UTF-8), in the version the standard's table of capacities gives; the
// mask each code chose read from its format information, every one of the eight chosen by some;
// and a text more than any version holds refused.
// Usage: node web/test/qr_code_test.mjs
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { availableParallelism, tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { promisify } from "node:util";
import { qrCode } from "../site/qr_code.js";

const SCALE = 4;
const QUIET_ZONE = 4;
// The bytes that each version holds in byte mode at level M (ISO/IEC 18004, table 7).
const CAPACITY = [
    0, 14, 26, 42, 62, 84, 106, 122, 152, 180, 213, 251, 287, 331, 362, 412, 450, 504, 560, 624,
    666, 711, 779, 857, 911, 997, 1059, 1125, 1190, 1264, 1370, 1452, 1538, 1628, 1722, 1809, 1911,
    1989, 2099, 2213, 2331,
];
const MASKS = 8;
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

// A random text of exactly the bytes asked for: characters of addresses, and for UTF-8 with "ü"
// and "€" among them, one at the start.
const ASCII = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~/?#&=%:";
const WIDE = ["ü", "€"];

function text(bytes, utf8) {
    let result = "";
    for (let left = bytes; left > 0; ) {
        const wide = WIDE.filter((character) => new TextEncoder().encode(character).length <= left);
        const character =
            utf8 && wide.length > 0 && (result === "" || random(4) === 0)
                ? wide[random(wide.length)]
                : ASCII[random(ASCII.length)];
        result += character;
        left -= new TextEncoder().encode(character).length;
    }
    return result;
}

// The byte counts each version is tried with: its least, its most and some between.
function lengths(versionNumber, utf8) {
    const mark = utf8 ? 1 : 0;
    const least = Math.max(CAPACITY[versionNumber - 1] - mark + 1, utf8 ? 2 : 1);
    const most = CAPACITY[versionNumber] - mark;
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

test("every version, its least and most bytes and some between, ASCII and UTF-8", async (t) => {
    const cases = [];
    for (let expected = 1; expected < CAPACITY.length; expected++) {
        for (const utf8 of [false, true]) {
            for (const bytes of lengths(expected, utf8)) {
                cases.push({ text: text(bytes, utf8), expected, bytes, utf8 });
            }
        }
    }
    const chosen = new Array(MASKS).fill(0);
    const failures = await inParallel(
        cases.map((entry, index) => async () => {
            const modules = qrCode(entry.text);
            const { level, mask } = format(modules);
            chosen[mask]++;
            const read = await readBack(modules, `code-${index}`);
            const got = { version: version(modules), level, readBack: read === entry.text };
            const wanted = { version: entry.expected, level: 0, readBack: true };
            const failed = JSON.stringify(got) !== JSON.stringify(wanted);
            const name = `${entry.bytes} bytes${entry.utf8 ? " of UTF-8" : ""}, mask ${mask}`;
            return failed ? `${name}: ${JSON.stringify(got)}, not ${JSON.stringify(wanted)}` : null;
        }),
    );
    t.diagnostic(`codes by mask: ${chosen.join(", ")}`);
    assert.deepEqual(
        failures.filter((failure) => failure !== null),
        [],
        "codes not of the version the table gives, or not read back as their text",
    );
    const unused = [...chosen.keys()].filter((mask) => chosen[mask] === 0);
    assert.deepEqual(unused, [], "masks that no code chose");
});

test("more than the largest version holds", () => {
    assert.throws(() => qrCode("z".repeat(CAPACITY.at(-1) + 1)), RangeError);
});
