#!/usr/bin/env node
// The README's pictures made by web/make/readme_pictures.mjs from the built site, into a folder of
// the build: each a PNG of its size in pixels, with more colours than a blank or half-drawn page
// has, so that a change of the page that the script no longer finds its way through is seen.
// Usage: node web/test/readme_pictures_test.mjs SITE OUTPUT_FOLDER
import assert from "node:assert/strict";
import { mkdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { test } from "node:test";
import { inflateSync } from "node:zlib";
import { makePictures, PICTURES } from "../make/readme_pictures.mjs";

const LEAST_COLOURS = 64;
const CHANNELS = { 2: 3, 6: 4 };

const paeth = (left, up, upLeft) => {
    const guess = left + up - upLeft;
    const [a, b, c] = [left, up, upLeft].map((value) => Math.abs(guess - value));
    return a <= b && a <= c ? left : b <= c ? up : upLeft;
};

// An 8-bit RGB or RGBA PNG without interlacing, as Chromium writes a screenshot: its size and
// the number of its distinct colours.
function decodePng(bytes) {
    const chunks = [];
    for (let at = 8; at < bytes.length; ) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString("latin1", at + 4, at + 8);
        chunks.push({ type, data: bytes.subarray(at + 8, at + 8 + length) });
        at += 12 + length;
    }
    const header = chunks[0].data;
    const [width, height] = [header.readUInt32BE(0), header.readUInt32BE(4)];
    const channels = CHANNELS[header[9]];
    assert.ok(header[8] === 8 && channels && header[12] === 0, "an 8-bit RGB(A) PNG");
    const compressed = chunks.filter(({ type }) => type === "IDAT").map(({ data }) => data);
    const data = inflateSync(Buffer.concat(compressed));
    const stride = width * channels;
    let previous = new Uint8Array(stride);
    const colours = new Set();
    for (let y = 0; y < height; y++) {
        const filter = data[y * (stride + 1)];
        const row = data.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; x++) {
            const left = x >= channels ? row[x - channels] : 0;
            const upLeft = x >= channels ? previous[x - channels] : 0;
            const up = previous[x];
            const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
            row[x] = (row[x] + predicted) & 255;
        }
        for (let x = 0; x < stride; x += channels) {
            colours.add(row.readUIntBE(x, 3));
        }
        previous = row;
    }
    return { width, height, colours: colours.size };
}

test("the README's pictures of the page", async () => {
    const [site, folder] = process.argv.slice(2);
    await mkdir(folder, { recursive: true });
    await makePictures(site, folder);
    for (const { file, width, height } of Object.values(PICTURES)) {
        const png = decodePng(await readFile(join(folder, file)));
        assert.deepEqual({ width: png.width, height: png.height }, { width, height }, file);
        assert.ok(png.colours > LEAST_COLOURS, `${file}: ${png.colours} colours`);
    }
});
