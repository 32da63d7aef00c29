#!/usr/bin/env node
// The mark the console's field shows for code 26, U+241A, is a character that few fonts have (no
// font of a Debian desktop, not every phone's), so the page brings a font of one glyph for it: a
// key cap with a Z, as in Ctrl+Z. This script draws that font and writes it into the style sheet
// as a data address, or, with --check, fails when the style sheet holds another font than the one
// it draws. The font's dates are fixed, so that its bytes depend on this script alone.
// Usage: node web/make/code26_font.mjs [--check] STYLE_SHEET
import { readFileSync, writeFileSync } from "node:fs";
import { argv, exit } from "node:process";
import opentype from "opentype.js";

const [mode, styleSheet] = argv.length > 3 ? argv.slice(2) : ["--write", argv[2]];
// 2026-01-01, seconds since 1970.
const FONT_DATE = 1767225600;
const MAC_EPOCH_OFFSET = 2082844800;
const ADVANCE = 602;
const DATA = /url\(data:font\/otf;base64,[A-Za-z0-9+/=]*\)/;

function polygon(path, points) {
    path.moveTo(...points[0]);
    for (const point of points.slice(1)) {
        path.lineTo(...point);
    }
    path.close();
}

// A frame drawn one way round, its hole the other way, and the Z the first way again.
const FRAME = [
    [50, -100],
    [50, 700],
    [552, 700],
    [552, -100],
];
const HOLE = [
    [110, -40],
    [492, -40],
    [492, 640],
    [110, 640],
];
const Z = [
    [165, 560],
    [437, 560],
    [437, 505],
    [250, 80],
    [437, 80],
    [437, 20],
    [165, 20],
    [165, 75],
    [352, 500],
    [165, 500],
];

function markPath() {
    const path = new opentype.Path();
    for (const points of [FRAME, HOLE, Z]) {
        polygon(path, points);
    }
    return path;
}

// head.modified is the time of drawing in opentype.js: set here to the fixed date, with the table's
// and the file's checksums made anew.
function withFixedDate(bytes) {
    const font = Buffer.from(bytes);
    const tables = font.readUInt16BE(4);
    const sum = (start, length) => {
        let total = 0;
        for (let offset = start; offset < start + length; offset += 4) {
            total = (total + font.readUInt32BE(offset)) >>> 0;
        }
        return total;
    };
    for (let entry = 12; entry < 12 + 16 * tables; entry += 16) {
        if (font.toString("latin1", entry, entry + 4) === "head") {
            const head = font.readUInt32BE(entry + 8);
            const length = font.readUInt32BE(entry + 12);
            font.writeUInt32BE(0, head + 8);
            font.writeBigUInt64BE(BigInt(FONT_DATE + MAC_EPOCH_OFFSET), head + 28);
            font.writeUInt32BE(sum(head, (length + 3) & ~3), entry + 4);
            font.writeUInt32BE((0xb1b0afba - sum(0, font.length)) >>> 0, head + 8);
        }
    }
    return font;
}

function drawFont() {
    const notdef = new opentype.Glyph({
        name: ".notdef",
        advanceWidth: ADVANCE,
        path: new opentype.Path(),
    });
    const mark = new opentype.Glyph({
        name: "uni241A",
        unicode: 0x241a,
        advanceWidth: ADVANCE,
        path: markPath(),
    });
    const font = new opentype.Font({
        // Short names keep the name table small; the style sheet names the font itself.
        familyName: "C26",
        styleName: "R",
        version: "1",
        unitsPerEm: 1000,
        ascender: 800,
        descender: -200,
        createdTimestamp: FONT_DATE,
        glyphs: [notdef, mark],
    });
    // Only the names a font needs; opentype.js fills in the others with blanks.
    for (const name of Object.keys(font.names)) {
        if (!["fontFamily", "fontSubfamily", "fullName", "postScriptName"].includes(name)) {
            delete font.names[name];
        }
    }
    return withFixedDate(font.toArrayBuffer());
}

const text = readFileSync(styleSheet, "utf8");
if (!DATA.test(text)) {
    console.error(`${styleSheet} has no url(data:font/otf;base64,...) for the font`);
    exit(1);
}
const drawn = `url(data:font/otf;base64,${drawFont().toString("base64")})`;
if (mode === "--check") {
    if (text.match(DATA)[0] !== drawn) {
        console.error(`${styleSheet} holds another font than web/make/code26_font.mjs draws`);
        exit(1);
    }
    console.log("the style sheet's font for code 26 is the one drawn");
} else {
    writeFileSync(styleSheet, text.replace(DATA, drawn));
}
