// A QR code (ISO/IEC 18004) of a text: its UTF-8 bytes in byte mode, error correction level M
// (a projected code may lose 15 % to glare and still be read), in the smallest version that holds
// them, with the mask whose penalty is the least. A text beyond ASCII is marked as UTF-8 (ECI 26),
// as readers otherwise guess its encoding. qrCode(text) gives the modules, rows of
// booleans (true is dark), without the quiet zone around them.

const MAX_VERSION = 40;
// Level M: the error correction codewords of each block, and the number of blocks, by version.
const ECC_PER_BLOCK = [
    0, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26, 26, 28, 28,
    28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28,
];
const BLOCKS = [
    0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16, 17, 17, 18, 20, 21, 23, 25,
    26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49,
];
// Level M's two bits in the format information.
const LEVEL_BITS = 0b00;
const MODE_BYTE = 0b0100;
const MODE_ECI = 0b0111;
const ECI_UTF8 = 26;

// The bits before the bytes' count: the mode, after the ECI of UTF-8 where the text needs it.
const headerBits = (bytes) => (bytes.some((byte) => byte >= 0x80) ? 16 : 4);

// The modules that carry data and error correction in a version: all but the function patterns.
function dataModules(version) {
    let modules = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const alignments = Math.floor(version / 7) + 2;
        modules -= (25 * alignments - 10) * alignments - 55;
        if (version >= 7) {
            modules -= 36;
        }
    }
    return modules;
}

const codewords = (version) => Math.floor(dataModules(version) / 8);
const dataCodewords = (version) => codewords(version) - ECC_PER_BLOCK[version] * BLOCKS[version];
const countBits = (version) => (version <= 9 ? 8 : 16);

// The centres of the alignment patterns along each axis.
function alignmentCentres(version) {
    if (version === 1) {
        return [];
    }
    const count = Math.floor(version / 7) + 2;
    const step = Math.floor((version * 8 + count * 3 + 5) / (count * 4 - 4)) * 2;
    const centres = [6];
    for (let position = version * 4 + 10; centres.length < count; position -= step) {
        centres.splice(1, 0, position);
    }
    return centres;
}

// Arithmetic in GF(256) with the field's polynomial x^8 + x^4 + x^3 + x^2 + 1.
function multiply(x, y) {
    let product = 0;
    for (let bit = 7; bit >= 0; bit--) {
        product = (product << 1) ^ ((product >>> 7) * 0x11d);
        product ^= ((y >>> bit) & 1) * x;
    }
    return product;
}

// The generator polynomial of degree n, highest term left out, coefficients from the highest.
function generator(degree) {
    const result = new Array(degree).fill(0);
    result[degree - 1] = 1;
    let root = 1;
    for (let term = 0; term < degree; term++) {
        for (let index = 0; index < degree; index++) {
            result[index] = multiply(result[index], root);
            if (index + 1 < degree) {
                result[index] ^= result[index + 1];
            }
        }
        root = multiply(root, 0x02);
    }
    return result;
}

function errorCorrection(data, divisor) {
    const remainder = new Array(divisor.length).fill(0);
    for (const byte of data) {
        const factor = byte ^ remainder.shift();
        remainder.push(0);
        divisor.forEach((coefficient, index) => {
            remainder[index] ^= multiply(coefficient, factor);
        });
    }
    return remainder;
}

// The data codewords: mode, count, bytes, terminator and padding.
function encodedData(bytes, version) {
    const bits = [];
    const append = (value, length) => {
        for (let bit = length - 1; bit >= 0; bit--) {
            bits.push((value >>> bit) & 1);
        }
    };
    if (headerBits(bytes) > 4) {
        append(MODE_ECI, 4);
        append(ECI_UTF8, 8);
    }
    append(MODE_BYTE, 4);
    append(bytes.length, countBits(version));
    bytes.forEach((byte) => append(byte, 8));
    const capacity = dataCodewords(version) * 8;
    append(0, Math.min(4, capacity - bits.length));
    append(0, (8 - (bits.length % 8)) % 8);
    for (let pad = 0xec; bits.length < capacity; pad ^= 0xec ^ 0x11) {
        append(pad, 8);
    }
    const result = [];
    for (let index = 0; index < bits.length; index += 8) {
        result.push(bits.slice(index, index + 8).reduce((byte, bit) => (byte << 1) | bit, 0));
    }
    return result;
}

// The data split into blocks, each with its error correction, interleaved codeword by codeword.
function interleaved(data, version) {
    const blockCount = BLOCKS[version];
    const eccLength = ECC_PER_BLOCK[version];
    const total = codewords(version);
    const shortBlocks = blockCount - (total % blockCount);
    const shortLength = Math.floor(total / blockCount) - eccLength;
    const divisor = generator(eccLength);
    const blocks = [];
    for (let block = 0, start = 0; block < blockCount; block++) {
        const length = shortLength + (block < shortBlocks ? 0 : 1);
        const part = data.slice(start, start + length);
        start += length;
        blocks.push({ data: part, ecc: errorCorrection(part, divisor) });
    }
    const result = [];
    for (let index = 0; index <= shortLength; index++) {
        for (const block of blocks) {
            if (index < block.data.length) {
                result.push(block.data[index]);
            }
        }
    }
    for (let index = 0; index < eccLength; index++) {
        blocks.forEach((block) => result.push(block.ecc[index]));
    }
    return result;
}

class Grid {
    constructor(version) {
        this.size = version * 4 + 17;
        this.dark = Array.from({ length: this.size }, () => new Array(this.size).fill(false));
        this.reserved = Array.from({ length: this.size }, () => new Array(this.size).fill(false));
    }

    set(x, y, dark) {
        this.dark[y][x] = dark;
        this.reserved[y][x] = true;
    }

    // A finder pattern with its light separator, centred on (x, y); parts off the symbol are left
    // out.
    finder(x, y) {
        for (let dy = -4; dy <= 4; dy++) {
            for (let dx = -4; dx <= 4; dx++) {
                const distance = Math.max(Math.abs(dx), Math.abs(dy));
                const [column, row] = [x + dx, y + dy];
                if (column >= 0 && column < this.size && row >= 0 && row < this.size) {
                    this.set(column, row, distance !== 2 && distance !== 4);
                }
            }
        }
    }

    alignment(x, y) {
        for (let dy = -2; dy <= 2; dy++) {
            for (let dx = -2; dx <= 2; dx++) {
                this.set(x + dx, y + dy, Math.max(Math.abs(dx), Math.abs(dy)) !== 1);
            }
        }
    }
}

// The fifteen bits of the level and the mask, with their BCH code, masked as the standard says.
function formatBits(mask) {
    const data = (LEVEL_BITS << 3) | mask;
    let remainder = data;
    for (let step = 0; step < 10; step++) {
        remainder = (remainder << 1) ^ ((remainder >>> 9) * 0x537);
    }
    return ((data << 10) | remainder) ^ 0x5412;
}

function drawFormat(symbol, mask) {
    const bits = formatBits(mask);
    const bit = (index) => ((bits >>> index) & 1) === 1;
    const last = symbol.size - 1;
    for (let index = 0; index <= 5; index++) {
        symbol.set(8, index, bit(index));
    }
    symbol.set(8, 7, bit(6));
    symbol.set(8, 8, bit(7));
    symbol.set(7, 8, bit(8));
    for (let index = 9; index < 15; index++) {
        symbol.set(14 - index, 8, bit(index));
    }
    for (let index = 0; index < 8; index++) {
        symbol.set(last - index, 8, bit(index));
    }
    for (let index = 8; index < 15; index++) {
        symbol.set(8, symbol.size - 15 + index, bit(index));
    }
    symbol.set(8, symbol.size - 8, true);
}

// The eighteen bits of the version, from version 7 on, beside two of the finder patterns.
function drawVersion(symbol, version) {
    if (version < 7) {
        return;
    }
    let remainder = version;
    for (let step = 0; step < 12; step++) {
        remainder = (remainder << 1) ^ ((remainder >>> 11) * 0x1f25);
    }
    const bits = (version << 12) | remainder;
    for (let index = 0; index < 18; index++) {
        const dark = ((bits >>> index) & 1) === 1;
        const [along, across] = [symbol.size - 11 + (index % 3), Math.floor(index / 3)];
        symbol.set(along, across, dark);
        symbol.set(across, along, dark);
    }
}

function drawFunctionPatterns(symbol, version) {
    for (let index = 0; index < symbol.size; index++) {
        symbol.set(6, index, index % 2 === 0);
        symbol.set(index, 6, index % 2 === 0);
    }
    symbol.finder(3, 3);
    symbol.finder(symbol.size - 4, 3);
    symbol.finder(3, symbol.size - 4);
    const centres = alignmentCentres(version);
    const last = centres.length - 1;
    centres.forEach((x, column) => {
        centres.forEach((y, row) => {
            const corner = (column === 0 && row === 0) || (column === 0 && row === last) ||
                (column === last && row === 0);
            if (!corner) {
                symbol.alignment(x, y);
            }
        });
    });
    drawFormat(symbol, 0);
    drawVersion(symbol, version);
}

// The codewords' bits in the two-module-wide columns, upwards and downwards in turn from the
// right, passing the vertical timing pattern.
function drawCodewords(symbol, data) {
    let index = 0;
    for (let right = symbol.size - 1; right >= 1; right -= 2) {
        if (right === 6) {
            right = 5;
        }
        const upwards = ((right + 1) & 2) === 0;
        for (let step = 0; step < symbol.size; step++) {
            const y = upwards ? symbol.size - 1 - step : step;
            for (const x of [right, right - 1]) {
                if (!symbol.reserved[y][x]) {
                    const byte = data[index >>> 3] ?? 0;
                    symbol.dark[y][x] = ((byte >>> (7 - (index & 7))) & 1) === 1;
                    index++;
                }
            }
        }
    }
}

const MASKS = [
    (x, y) => (x + y) % 2 === 0,
    (x, y) => y % 2 === 0,
    (x) => x % 3 === 0,
    (x, y) => (x + y) % 3 === 0,
    (x, y) => (Math.floor(x / 3) + Math.floor(y / 2)) % 2 === 0,
    (x, y) => ((x * y) % 2) + ((x * y) % 3) === 0,
    (x, y) => (((x * y) % 2) + ((x * y) % 3)) % 2 === 0,
    (x, y) => (((x + y) % 2) + ((x * y) % 3)) % 2 === 0,
];

function applyMask(symbol, mask) {
    for (let y = 0; y < symbol.size; y++) {
        for (let x = 0; x < symbol.size; x++) {
            if (!symbol.reserved[y][x] && MASKS[mask](x, y)) {
                symbol.dark[y][x] = !symbol.dark[y][x];
            }
        }
    }
}

// The penalty of a line of modules: runs of five or more, and the finder's 1:1:3:1:1 with four
// light modules on one side.
function linePenalty(line) {
    let penalty = 0;
    let run = 1;
    for (let index = 1; index <= line.length; index++) {
        if (index < line.length && line[index] === line[index - 1]) {
            run++;
        } else {
            penalty += run >= 5 ? run - 2 : 0;
            run = 1;
        }
    }
    const text = line.map((dark) => (dark ? "1" : "0")).join("");
    const padded = `0000${text}0000`;
    for (const pattern of ["00001011101", "10111010000"]) {
        for (let at = padded.indexOf(pattern); at >= 0; at = padded.indexOf(pattern, at + 1)) {
            penalty += 40;
        }
    }
    return penalty;
}

function penalty(symbol) {
    const { size, dark } = symbol;
    let total = 0;
    for (let index = 0; index < size; index++) {
        total += linePenalty(dark[index]);
        total += linePenalty(dark.map((row) => row[index]));
    }
    let darkCount = 0;
    for (let y = 0; y < size; y++) {
        for (let x = 0; x < size; x++) {
            darkCount += dark[y][x] ? 1 : 0;
            if (x + 1 < size && y + 1 < size) {
                const square = [dark[y][x + 1], dark[y + 1][x], dark[y + 1][x + 1]];
                if (square.every((colour) => colour === dark[y][x])) {
                    total += 3;
                }
            }
        }
    }
    const percent = (darkCount * 100) / (size * size);
    return total + Math.floor(Math.abs(percent - 50) / 5) * 10;
}

export function qrCode(text) {
    const bytes = [...new TextEncoder().encode(text)];
    let version = 1;
    while (headerBits(bytes) + countBits(version) + bytes.length * 8 > dataCodewords(version) * 8) {
        version++;
        if (version > MAX_VERSION) {
            throw new RangeError(`${bytes.length} bytes are more than a QR code holds`);
        }
    }
    const data = interleaved(encodedData(bytes, version), version);
    let best = null;
    for (let mask = 0; mask < MASKS.length; mask++) {
        const symbol = new Grid(version);
        drawFunctionPatterns(symbol, version);
        drawCodewords(symbol, data);
        applyMask(symbol, mask);
        drawFormat(symbol, mask);
        const score = penalty(symbol);
        if (!best || score < best.score) {
            best = { symbol, score };
        }
    }
    return best.symbol.dark;
}
