// The site's icon, drawn from one description: as SVG for browsers, and as PNG at the sizes home
// screens ask for (Android's 192 and 512 px, a maskable one whose picture keeps within the
// circle a launcher may cut out, and the 180 px apple-touch-icon). The PNGs are rasterized here,
// 4 x 4 samples a pixel, so that their bytes depend on this code and Node.js's zlib alone.
import { crc32, deflateSync } from "node:zlib";

const SIZE = 512;
const BLUE = [0x0b, 0x53, 0x94];
const WHITE = [0xff, 0xff, 0xff];
// A rectangle's outline and three strokes with round ends, white on blue, in a 512 px square.
const FRAME = { x: 136, y: 176, width: 240, height: 160, stroke: 28 };
const STROKE = 24;
const LINES = [
    [256, 96, 256, 144],
    [232, 120, 280, 120],
    [216, 392, 296, 392],
];
const SAMPLES = 4;

export function svgIcon() {
    const { x, y, width, height, stroke } = FRAME;
    const path = LINES.map(([x1, y1, x2, y2]) => `M${x1} ${y1}L${x2} ${y2}`).join("");
    return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${SIZE} ${SIZE}">
    <rect width="${SIZE}" height="${SIZE}" fill="#0b5394"/>
    <rect x="${x}" y="${y}" width="${width}" height="${height}" fill="none" stroke="#fff" stroke-width="${stroke}"/>
    <path d="${path}" stroke="#fff" stroke-width="${STROKE}" stroke-linecap="round"/>
</svg>
`;
}

function inFrame(x, y) {
    const half = FRAME.stroke / 2;
    const within = (inset) =>
        x >= FRAME.x + inset &&
        x <= FRAME.x + FRAME.width - inset &&
        y >= FRAME.y + inset &&
        y <= FRAME.y + FRAME.height - inset;
    return within(-half) && !within(half);
}

function nearLine(x, y, [x1, y1, x2, y2]) {
    const [dx, dy] = [x2 - x1, y2 - y1];
    const t = Math.max(0, Math.min(1, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)));
    return Math.hypot(x - x1 - t * dx, y - y1 - t * dy) <= STROKE / 2;
}

const isWhite = (x, y) => inFrame(x, y) || LINES.some((line) => nearLine(x, y, line));

// RGB rows of the icon at size px, the picture scaled by scale about the middle.
function pixels(size, scale) {
    const rows = Buffer.alloc(size * (1 + 3 * size));
    const unit = SIZE / size;
    for (let row = 0; row < size; row++) {
        const start = row * (1 + 3 * size);
        for (let column = 0; column < size; column++) {
            let white = 0;
            for (let sample = 0; sample < SAMPLES * SAMPLES; sample++) {
                const x = (column + ((sample % SAMPLES) + 0.5) / SAMPLES) * unit;
                const y = (row + (Math.floor(sample / SAMPLES) + 0.5) / SAMPLES) * unit;
                white += isWhite((x - SIZE / 2) / scale + SIZE / 2, (y - SIZE / 2) / scale + SIZE / 2);
            }
            const share = white / (SAMPLES * SAMPLES);
            for (let channel = 0; channel < 3; channel++) {
                const value = BLUE[channel] + (WHITE[channel] - BLUE[channel]) * share;
                rows[start + 1 + 3 * column + channel] = Math.round(value);
            }
        }
    }
    return rows;
}

function chunk(type, data) {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
    const check = Buffer.alloc(4);
    check.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, check]);
}

export function pngIcon(size, scale = 1) {
    const header = Buffer.alloc(13);
    header.writeUInt32BE(size, 0);
    header.writeUInt32BE(size, 4);
    // 8 bits a channel, RGB, no interlace.
    header.set([8, 2, 0, 0, 0], 8);
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk("IHDR", header),
        chunk("IDAT", deflateSync(pixels(size, scale), { level: 9 })),
        chunk("IEND", Buffer.alloc(0)),
    ]);
}

// The icon files by name. The maskable one's picture is shrunk to keep within the middle 80 %.
export const ICONS = new Map([
    ["icon.svg", () => Buffer.from(svgIcon())],
    ["icon-192.png", () => pngIcon(192)],
    ["icon-512.png", () => pngIcon(512)],
    ["icon-maskable-512.png", () => pngIcon(512, 0.8)],
    ["apple-touch-icon.png", () => pngIcon(180)],
]);
