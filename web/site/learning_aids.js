// What the page adds for a learner, read from the console as it stands and never from the program
// itself: a picture of the result once the closing message is there, with sentences on the
// learner's slips; the hints under the field (a decimal the program does not read, a typed tab,
// the closing pause); and the switch that turns the pictures off, remembered by the browser. The
// console page loads this module once its first prompt is written. A run's result is read from the
// console's lines once the closing message is there: the numbers as texts, exactly as the program
// wrote them, and the line typed at each prompt where the console shows one.

// The pictures of results, drawn as SVG from the numbers a program wrote, as texts, never worked
// out again: each is one image for a screen reader, named by its title and told by its
// description, whose own texts are presentational, so that each number is read once. Where no
// picture can show a result, sentences stand in its place and say why, or what to type instead.

const SVG = "http://www.w3.org/2000/svg";
// The width of the pictures of rectangles and divisions.
const WIDTH = 360;

function svg(name, attributes = {}, content = "") {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) {
        element.setAttribute(key, String(value));
    }
    element.textContent = content;
    return element;
}

// How wide a text is drawn, measured in the pictures' font (which differs between systems and
// engines) and a little wider, for an engine that lays the glyphs out wider than it measures them.
const ruler = document.createElement("canvas").getContext("2d");

function textWidth(content, size = 15) {
    ruler.font = `${size > 15 ? "bold " : ""}${size}px ${getComputedStyle(aid).fontFamily}`;
    return ruler.measureText(content).width * 1.05;
}

// A text of a picture, drawn smaller where it is wider than room: so it is never cut, and the
// number in it stays whole.
function label(x, y, content, className = "", anchor = "middle", room = WIDTH - 8) {
    const attributes = { x, y, class: `aid-text ${className}`.trim(), "text-anchor": anchor };
    const text = svg("text", attributes, content);
    const size = /equation|content/.test(className) ? 20 : 15;
    const width = textWidth(content, size);
    if (width > room) {
        text.style.fontSize = `${(size * room) / width}px`;
    }
    return text;
}

// A centred text of a picture as wide as the rectangles' and divisions', moved in from its edges
// where it would stand out; beside x where side is 1 (right) or -1 (left).
function centred(x, y, content, className, side = 0) {
    const half = Math.min(textWidth(content), WIDTH - 8) / 2;
    const at = x + side * (half + 4);
    return label(Math.min(Math.max(at, half + 4), WIDTH - 4 - half), y, content, className);
}

const NOT_TO_SCALE = "nicht maßstäblich";

let pictures = 0;

function picture({ width, height, title, description }, ...parts) {
    const id = `aid${++pictures}`;
    const root = svg("svg", {
        viewBox: `0 0 ${width} ${height}`,
        role: "img",
        "aria-labelledby": `${id}t`,
        "aria-describedby": `${id}d`,
        class: "aid-picture",
    });
    root.append(
        svg("title", { id: `${id}t` }, title),
        svg("desc", { id: `${id}d` }, description),
        ...parts,
    );
    return root;
}

function sentences(...texts) {
    return texts.map((text) => {
        const paragraph = document.createElement("p");
        paragraph.textContent = text;
        return paragraph;
    });
}

// A number as a factor or a summand: a negative one in brackets.
const bracketed = (number) => (number.startsWith("-") ? `(${number})` : number);

// How the programs read a number from the start of a line: white space, a sign and the white
// space after it, then the digits of a decimal with its point and exponent (rechteck) or of a whole
// number; a decimal's exponent letter without digits fails the read.
const DECIMAL_READ = /^\s*[+-]?\s*(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?/;
const WHOLE_READ = /^\s*[+-]?\s*\d+/;
const END = "^Z";
// The numbers each program reads, by name, in the accusative.
const ENTRY_NAMES = {
    rechteck: ["die Länge", "die Breite"],
    teilung: ["die erste Zahl", "die zweite Zahl"],
    wechsel: ["die 1. Zahl", "die 2. Zahl"],
};

// The learner's slips that the lines typed at the prompts show, as sentences: what the program
// took of a decimal it cannot read whole, and the first number it read none for, and why. A read
// takes what the one before left of its line, or else the next entry. Where a read went on past
// the lines the page sees (an entry of white space or a sign only), nothing more is told.
function slips(program, entries) {
    const whole = program !== "rechteck";
    const found = [];
    let rest = "";
    for (const [index, name] of ENTRY_NAMES[program].entries()) {
        const text = rest.trim() ? rest : entries[index];
        if (!/[^\s+-]/.test(text ?? "")) {
            break;
        }
        const [taken = ""] = text.match(whole ? WHOLE_READ : DECIMAL_READ) ?? [];
        const number = Number(taken.replace(/\s/g, ""));
        rest = text.slice(taken.length);
        const large = whole && (number > 2147483647 || number < -2147483648);
        if (!taken || large || (!whole && /^[eE]/.test(rest))) {
            const why = text.trim().startsWith(END)
                ? "Dort war die Eingabe zu Ende."
                : `Dort stand „${text.trim()}“${large ? ", zu groß für das Programm" : ""}.`;
            const after = index ? "" : " Danach hat es nichts mehr gelesen.";
            found.push(`Für ${name} hat das Programm keine Zahl gelesen: ${why}${after}`);
            break;
        }
        if ((whole ? /^[.,]\d/ : /^,\d/).test(rest)) {
            const kind = whole ? "nur ganze Zahlen" : "Kommazahlen nur mit Punkt";
            const took = `Von „${text.trim()}“ hat das Programm nur ${taken.trim()} gelesen`;
            found.push(`${took}: Es liest ${kind}.`);
        }
    }
    return sentences(...found);
}

// The picture of a rectangle's measures: the rectangle to scale, the longer side across, the sides
// labelled with the numbers typed, the area filled (with unit squares where the sides are small
// whole numbers), the perimeter as the outline, the diagonal as a dashed line, and each measure
// with its formula and the value the program wrote. Where no rectangle can be drawn (a side
// negative, infinite or not known), sentences say why, with the formulas and the values.
// A side the page takes as read: one plain number typed alone at its prompt.
const PLAIN_NUMBER = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/;
const LONGEST_LABEL = 24;
const UNIT_SQUARES_UP_TO = 20;
// Beyond this ratio of the sides a drawing to scale would be a line: the long side is broken.
const LONGEST_RATIO = 40;
const TOP = 24;
const ROOM_HEIGHT = 150;
const FORMULA_LINE = 26;
// The formulas' room, right of their samples.
const FORMULA_ROOM = WIDTH - 38;

const isZero = (number) => Number(number) === 0;
const isInfinite = (number) => number.endsWith("INF");

function sides(entries) {
    const typed = entries.map((entry) => entry?.trim() ?? "");
    const plain = typed.every((side) => PLAIN_NUMBER.test(side) && side.length <= LONGEST_LABEL);
    return plain ? typed : null;
}

// Each measure's formula and value, with the sides filled in where they are known and the line
// stays short (as sentences) or fits (drawn).
function formulas({ area, perimeter, diagonal }, known, fits = (line) => line.length <= 44) {
    const [a, b] = (known ?? []).map(bracketed);
    const line = (name, formula, filledIn, value) => {
        const withNumbers = `${name} = ${formula} = ${filledIn} = ${value}`;
        return known && fits(withNumbers) ? withNumbers : `${name} = ${formula} = ${value}`;
    };
    return [
        line("Fläche", "a · b", `${a} · ${b}`, area),
        line("Umfang", "2 · (a + b)", `2 · (${known?.[0]} + ${b})`, perimeter),
        line("Diagonale", "√(a² + b²)", `√(${a}² + ${b}²)`, diagonal),
    ];
}

// The sentences on why no rectangle is drawn, or null when one is.
function withoutDrawing(result, known) {
    const { area, perimeter, diagonal, entries } = result;
    if ([area, perimeter, diagonal].some((value) => value.endsWith("NAN"))) {
        return sentences(
            "Für diese Seiten hat die Rechnung kein Ergebnis: NAN heißt „keine Zahl“.",
        );
    }
    if (isInfinite(diagonal)) {
        return sentences(
            "Eine Seite ist zu groß für die Zahlen des Programms (größer als etwa 3.4e+38): " +
                "Es rechnet mit „unendlich“, geschrieben INF.",
        );
    }
    if (!known) {
        const unread = slips("rechteck", entries);
        return unread.length > 0
            ? unread
            : sentences(
                  "Welche Seiten das Programm gelesen hat, ist hier nicht abzulesen. " +
                      "Gib jede Seite als eine Zahl ein, zum Beispiel 3 und 4.",
              );
    }
    if (known.some((side) => Number(side) < 0)) {
        return sentences(
            "Eine Seite ist negativ: Ein solches Rechteck gibt es nicht, darum hier kein Bild. " +
                "Das Programm rechnet trotzdem mit den Zahlen.",
        );
    }
    return known.every(isZero)
        ? sentences("Beide Seiten sind 0: Vom Rechteck bleibt ein Punkt.")
        : null;
}

// The three formulas under the drawing, each after a sample of how the drawing shows it.
function formulaRows(result, known, top) {
    const lines = formulas(result, known, (line) => textWidth(line) <= FORMULA_ROOM);
    const samples = [
        svg("rect", { x: 8, y: -13, width: 16, height: 16, class: "aid-area" }),
        svg("rect", { x: 8, y: -13, width: 16, height: 16, class: "aid-outline aid-sample" }),
        svg("line", { x1: 6, y1: 3, x2: 26, y2: -13, class: "aid-diagonal" }),
    ];
    return lines.map((text, index) => {
        const row = svg("g", { transform: `translate(0 ${top + index * FORMULA_LINE})` });
        row.append(samples[index], label(34, 0, text, "aid-formula", "start", FORMULA_ROOM));
        return row;
    });
}

function unitSquares(left, columns, rows, size) {
    const squares = [];
    for (let row = 0; row < rows; row++) {
        for (let column = 0; column < columns; column++) {
            const at = { x: left + column * size, y: TOP + row * size };
            squares.push(svg("rect", { ...at, width: size, height: size, class: "aid-unit" }));
        }
    }
    return squares;
}

// The long side broken in its middle, where a drawing to scale would be too thin to see.
function breakMark(x, height) {
    return svg("path", {
        d: `M${x - 8} ${TOP - 6}l8 ${height + 12}M${x} ${TOP - 6}l8 ${height + 12}`,
        class: "aid-break",
    });
}

// The drawing's left edge: right of the label of the side drawn down, within limits.
const leftOf = (down) => Math.min(Math.max(textWidth(down) + 14, 96), 176);

// The label of the side drawn down, left of the drawing and as wide as there is room.
const downLabel = (left, y, text) => label(left - 10, y, text, "", "end", left - 14);

function rectangleDrawing(result, [a, b]) {
    const aAcross = Math.abs(Number(a)) >= Math.abs(Number(b));
    const [across, down] = aAcross ? [`a = ${a}`, `b = ${b}`] : [`b = ${b}`, `a = ${a}`];
    const [long, short] = (aAcross ? [a, b] : [b, a]).map(Number);
    const left = leftOf(down);
    const room = WIDTH - 28 - left;
    const scale = Math.min(room / long, ROOM_HEIGHT / short);
    const broken = long / short > LONGEST_RATIO;
    const width = broken ? room : long * scale;
    const height = broken ? room / LONGEST_RATIO : short * scale;
    const squares = [long, short].every(
        (side) => Number.isInteger(side) && side <= UNIT_SQUARES_UP_TO,
    );
    const box = { x: left, y: TOP, width, height };
    const right = left + width;
    const middle = left + width / 2;
    const formulaTop = TOP + height + (broken ? 80 : 60);
    const parts = [
        ...(squares
            ? unitSquares(left, long, short, scale)
            : [svg("rect", { ...box, class: "aid-area" })]),
        svg("rect", { ...box, class: "aid-outline" }),
        svg("line", { x1: left, y1: TOP + height, x2: right, y2: TOP, class: "aid-diagonal" }),
        ...(broken
            ? [breakMark(middle, height), centred(middle, TOP + height + 44, NOT_TO_SCALE)]
            : []),
        centred(middle, TOP + height + 24, across),
        downLabel(left, TOP + height / 2 + 5, down),
        label(
            middle + 8,
            TOP + height / 2 - 8,
            `d = ${result.diagonal}`,
            "aid-on-drawing",
            "start",
            WIDTH - 12 - middle,
        ),
        ...formulaRows(result, [a, b], formulaTop),
    ];
    return { parts, height: formulaTop + 2 * FORMULA_LINE + 14, squares, broken };
}

function segmentDrawing(result, [a, b]) {
    const [along, zero] = isZero(a) ? [`b = ${b}`, `a = ${a}`] : [`a = ${a}`, `b = ${b}`];
    const left = leftOf(zero);
    const right = WIDTH - 28;
    const y = TOP + 30;
    const formulaTop = y + 64;
    const parts = [
        svg("line", { x1: left, y1: y, x2: right, y2: y, class: "aid-outline" }),
        svg("line", { x1: left, y1: y, x2: right, y2: y, class: "aid-diagonal" }),
        centred((left + right) / 2, y + 28, along),
        downLabel(left, y + 5, zero),
        ...formulaRows(result, [a, b], formulaTop),
    ];
    return { parts, height: formulaTop + 2 * FORMULA_LINE + 14, segment: true };
}

function description(result, [a, b], drawing) {
    const [area, perimeter, diagonal] = formulas(result, [a, b]);
    if (drawing.segment) {
        return (
            `Eine Seite ist 0: Vom Rechteck bleibt eine Strecke, Länge a = ${a}, Breite b = ${b}. ` +
            `${area}. ${perimeter}: einmal die Strecke hin und zurück. ${diagonal}: die Strecke selbst.`
        );
    }
    const scale = drawing.broken
        ? `${NOT_TO_SCALE}: Die lange Seite ist unterbrochen gezeichnet, so viel länger ist sie`
        : "im Maßstab gezeichnet";
    const surface = drawing.squares ? "aus Einheitsquadraten, gefüllt" : "gefüllt";
    return (
        `Ein Rechteck, ${scale}, Länge a = ${a}, Breite b = ${b}. Die Fläche ist ${surface}: ` +
        `${area}. Die Umrandung ist der Umfang: ${perimeter}. ` +
        `Die gestrichelte Linie von Ecke zu Ecke ist die Diagonale: ${diagonal}.`
    );
}

// Notes on what the program wrote that the drawing cannot show.
function notes({ area, perimeter }, [a, b]) {
    const found = [];
    if (isInfinite(area) || isInfinite(perimeter)) {
        found.push(
            "Die Fläche oder der Umfang ist zu groß für die Zahlen des Programms: " +
                "INF heißt „unendlich“.",
        );
    }
    if (isZero(area) && !isZero(a) && !isZero(b)) {
        found.push("Die Fläche ist kleiner als die kleinste Zahl des Programms: Es schreibt 0.");
    }
    return sentences(...found);
}

function rectanglePicture(result) {
    const known = sides(result.entries);
    const reasons = withoutDrawing(result, known);
    if (reasons) {
        return [...reasons, ...sentences(...formulas(result, known))];
    }
    const drawing = known.some(isZero)
        ? segmentDrawing(result, known)
        : rectangleDrawing(result, known);
    const [a, b] = known;
    return [
        picture(
            {
                width: WIDTH,
                height: drawing.height,
                title: `Bild: Rechteck mit Länge ${a} und Breite ${b}`,
                description: description(result, known, drawing),
            },
            ...drawing.parts,
        ),
        ...notes(result, known),
    ];
}

// The picture of a division with remainder, from the four numbers the program wrote: as many
// counters as the dividend, in groups of the divisor, the remainder apart as squares of another
// colour under the groups; where that is too many to count, or a number is negative, a number line
// with the jumps of the divisor from 0 and the remainder after them, both sides of 0 in sight:
// to scale, or where the jumps are too many to draw, some of them and the remainder at one scale,
// marked as not to scale. A division the program refused gets sentences saying what to type.
const MOST_COUNTERS = 60;
const MOST_GROUPS = 12;
const MOST_JUMPS = 10;
const STEP = 18;
const GROUP_COLUMNS = 5;
const EQUATIONS_HEIGHT = 56;

const DIVISION_REFUSALS = {
    zero:
        "Durch 0 kann man nicht teilen: Das Programm hat die Aufgabe abgelehnt. Starte noch " +
        "einmal und gib als zweite Zahl eine Zahl ein, die nicht 0 ist, zum Beispiel 5.",
    unread:
        "Ohne zweite Zahl müsste das Programm durch 0 teilen, und das geht nicht. Starte noch " +
        "einmal und gib zwei ganze Zahlen aus Ziffern ein, zum Beispiel 17 und 5.",
    range:
        "Das Ergebnis wäre 2147483648, größer als die größte ganze Zahl des Programms, " +
        "2147483647: Es hat die Aufgabe abgelehnt. Starte noch einmal mit anderen Zahlen.",
};

const unsigned = (number) => number.replace(/^-/, "");
const groups = (count) => (count === "1" ? "1 Gruppe" : `${count} Gruppen`);

const product = ({ quotient, divisor }) => `${bracketed(quotient)} · ${bracketed(divisor)}`;

function equations(result) {
    const { dividend, divisor, quotient, remainder } = result;
    return [
        `${dividend} = ${product(result)} + ${bracketed(remainder)}`,
        `${dividend} : ${bracketed(divisor)} = ${quotient} Rest ${remainder}`,
    ];
}

const equationLabels = (lines) => [
    label(WIDTH / 2, 24, lines[0], "aid-equation"),
    label(WIDTH / 2, 46, lines[1], "aid-formula"),
];

// One group of counters, in rows of five, in a box.
function group(size, x, y) {
    const element = svg("g", { class: "aid-group" });
    const columns = Math.min(size, GROUP_COLUMNS);
    const rows = Math.ceil(size / GROUP_COLUMNS);
    element.append(
        svg("rect", {
            x,
            y,
            width: columns * STEP + 8,
            height: rows * STEP + 8,
            rx: 6,
            class: "aid-group-box",
        }),
    );
    for (let item = 0; item < size; item++) {
        const cx = x + 4 + STEP / 2 + (item % GROUP_COLUMNS) * STEP;
        const cy = y + 4 + STEP / 2 + Math.floor(item / GROUP_COLUMNS) * STEP;
        element.append(svg("circle", { cx, cy, r: 7, class: "aid-item" }));
    }
    return { element, width: columns * STEP + 8, height: rows * STEP + 8 };
}

function counters(result) {
    const size = Number(result.divisor);
    const parts = equationLabels(equations(result));
    let x = 8;
    let y = EQUATIONS_HEIGHT + 8;
    let rowHeight = 0;
    const groupWidth = Math.min(size, GROUP_COLUMNS) * STEP + 8;
    for (let count = 0; count < Number(result.quotient); count++) {
        if (x + groupWidth > WIDTH - 8 && x > 8) {
            x = 8;
            y += rowHeight + 10;
        }
        const drawn = group(size, x, y);
        parts.push(drawn.element);
        x += drawn.width + 10;
        rowHeight = drawn.height;
    }
    y += rowHeight + (rowHeight ? 22 : 0);
    const rest = svg("g", { class: "aid-rest" });
    rest.append(label(8, y + 14, `Rest ${result.remainder}:`, "", "start"));
    for (let item = 0; item < Number(result.remainder); item++) {
        const at = { x: 84 + (item % 14) * STEP, y: y + 1 + Math.floor(item / 14) * STEP };
        rest.append(svg("rect", { ...at, width: 13, height: 13, class: "aid-rest-item" }));
    }
    parts.push(rest);
    const restRows = Math.max(1, Math.ceil(Number(result.remainder) / 14));
    return { parts, height: y + restRows * STEP + 10 };
}

function countersDescription(result) {
    const [equation, division] = equations(result);
    return (
        `${result.dividend} Plättchen, in Gruppen zu je ${result.divisor} gelegt: ` +
        `${groups(result.quotient)} voll, ${result.remainder} bleiben übrig und liegen als Rest ` +
        `unter den Gruppen, als Quadrate. ${equation}, also ${division}.`
    );
}

// Where the number line puts 0 and the dividend, and how long a jump is drawn: to scale, or where
// there are too many jumps to draw, a few of them and the remainder at one scale, with a gap for
// the others.
function lineScale({ dividend, divisor, quotient, remainder }) {
    const [zero, end] = dividend.startsWith("-") ? [320, 60] : [40, 300];
    const schematic = Math.abs(quotient) > MOST_JUMPS;
    const drawn = schematic ? 4 : Math.abs(quotient);
    const jump = (end - zero) / (drawn + Math.abs(remainder / divisor));
    return { zero, end, jump, drawn, schematic, jumpsEnd: zero + drawn * jump };
}

function jumpArc(from, to, y) {
    const middle = (from + to) / 2;
    return svg("path", { d: `M${from} ${y}Q${middle} ${y - 48} ${to} ${y}`, class: "aid-jump" });
}

// The jumps from 0, each labelled with its length where the label fits over it.
function jumps({ divisor }, { zero, jump, drawn, schematic }, y) {
    const size = unsigned(divisor);
    const labelled = textWidth(size) < Math.abs(jump) - 4;
    const parts = [];
    for (let index = 0; index < drawn; index++) {
        if (!(schematic && index === 2)) {
            const from = zero + index * jump;
            parts.push(jumpArc(from, from + jump, y));
            if (labelled) {
                parts.push(label(from + jump / 2, y - 32, size));
            }
        }
    }
    if (schematic) {
        parts.push(label(zero + 2.5 * jump, y - 8, "…", "aid-equation"));
    }
    return parts;
}

function numberLine(result) {
    const scale = lineScale(result);
    const y = EQUATIONS_HEIGHT + 64;
    const tick = (x, text, row = 0) => [
        svg("line", { x1: x, y1: y - 7, x2: x, y2: y + 7, class: "aid-tick" }),
        centred(x, y + 24 + row * 20, text),
    ];
    const parts = [
        ...equationLabels(equations(result)),
        svg("line", { x1: 12, y1: y, x2: WIDTH - 12, y2: y, class: "aid-number-line" }),
        ...jumps(result, scale, y),
        svg("line", { x1: scale.jumpsEnd, y1: y, x2: scale.end, y2: y, class: "aid-rest-line" }),
        // Beside the remainder's start, away from the jumps.
        centred(
            scale.jumpsEnd,
            y - 12,
            `Rest ${result.remainder}`,
            "aid-rest-label",
            Math.sign(scale.end - scale.zero),
        ),
        ...tick(scale.zero, "0"),
        ...tick(scale.end, result.dividend),
        ...(result.quotient === "0" ? [] : tick(scale.jumpsEnd, product(result), 1)),
        ...(scale.schematic ? [centred(WIDTH / 2, y + 64, NOT_TO_SCALE)] : []),
    ];
    return { parts, height: y + (scale.schematic ? 80 : 60), schematic: scale.schematic };
}

function lineDescription(result, schematic) {
    const [equation, division] = equations(result);
    const direction = result.dividend.startsWith("-") ? "nach links" : "nach rechts";
    const count = unsigned(result.quotient);
    const jumpsText =
        count === "0"
            ? `Kein Sprung der Länge ${unsigned(result.divisor)} passt hinein; `
            : `Von 0 aus ${count} ${count === "1" ? "Sprung" : "Sprünge"} der Länge ` +
              `${unsigned(result.divisor)} ${direction}` +
              `${schematic ? ` (nur einige gezeichnet, ${NOT_TO_SCALE})` : ""}, ` +
              `dann `;
    return (
        `Ein Zahlenstrahl mit der 0 und Zahlen auf beiden Seiten. ${jumpsText}` +
        `der Rest ${result.remainder} bis ${result.dividend}. ${equation}, also ${division}.`
    );
}

function divisionPicture(result) {
    const notes = slips("teilung", result.entries);
    if (result.refusal) {
        return [...notes, ...sentences(DIVISION_REFUSALS[result.refusal])];
    }
    const { dividend, divisor, quotient } = result;
    if (dividend === "0") {
        const nothing = `${equations(result)[0]}: Bei 0 gibt es nichts zu verteilen.`;
        return [...sentences(nothing), ...notes];
    }
    const countable =
        !dividend.startsWith("-") &&
        !divisor.startsWith("-") &&
        Number(dividend) <= MOST_COUNTERS &&
        Number(quotient) <= MOST_GROUPS;
    const drawing = countable ? counters(result) : numberLine(result);
    const title = `Bild: ${equations(result)[1]}`;
    const description = countable
        ? countersDescription(result)
        : lineDescription(result, drawing.schematic);
    return [
        picture({ width: WIDTH, height: drawing.height, title, description }, ...drawing.parts),
        ...notes,
    ];
}

// The picture of an exchange: the two places, "1. Zahl" and "2. Zahl", with their contents before
// (the program's first sentence) and after (its second), and two crossing arrows for the exchange
// between them. Where motion is welcome, the contents after slide in along the arrows (the style
// sheet's animation).
const SWAP_WIDTH = 400;
const PLACES = [
    { name: "1. Zahl", x: 90 },
    { name: "2. Zahl", x: 250 },
];
const BOX = { width: 140, height: 46 };
const ROWS = [
    { name: "vorher", y: 40 },
    { name: "nachher", y: 170 },
];

function box(place, row, content, time, index) {
    const element = svg("g", { class: `aid-place aid-${time}`, "data-place": index + 1 });
    element.append(
        svg("rect", { x: place.x, y: row.y, ...BOX, rx: 8, class: "aid-place-box" }),
        label(place.x + BOX.width / 2, row.y + 31, content, "aid-place-content", "middle", 128),
    );
    return element;
}

// The exchange: from each place before to the other place after, each line with its head, the
// second dashed.
const ARROWS = [
    ["M160 92L320 162", "M320 162L312 153L308 163Z", "aid-arrow"],
    ["M320 92L160 162", "M160 162L172 163L168 153Z", "aid-arrow aid-arrow-back"],
];

const arrows = () =>
    ARROWS.flatMap(([line, head, className]) => [
        svg("path", { d: line, class: className }),
        svg("path", { d: head, class: `${className} aid-arrowhead` }),
    ]);

function swapPicture({ before, after, entries }) {
    const parts = [
        ...PLACES.map((place) => label(place.x + BOX.width / 2, 24, place.name, "aid-place-name")),
        ...ROWS.map((row) => label(80, row.y + 29, row.name, "", "end")),
        ...arrows(),
        ...before.map((content, index) => box(PLACES[index], ROWS[0], content, "before", index)),
        ...after.map((content, index) => box(PLACES[index], ROWS[1], content, "after", index)),
    ];
    const description =
        `Zwei Plätze. Vorher: 1. Zahl ${before[0]}, 2. Zahl ${before[1]}. Die beiden Zahlen ` +
        `tauschen die Plätze, wie die gekreuzten Pfeile zeigen. Nachher: 1. Zahl ${after[0]}, ` +
        `2. Zahl ${after[1]}.`;
    const same =
        before[0] === before[1]
            ? sentences("Beide Zahlen sind gleich: Nach dem Tausch sieht es aus wie vorher.")
            : [];
    const size = { width: SWAP_WIDTH, height: ROWS[1].y + BOX.height + 8 };
    return [
        picture({ ...size, title: "Bild: der Tausch der zwei Zahlen", description }, ...parts),
        ...same,
        ...slips("wechsel", entries),
    ];
}

// The console's lines, read.
const CLOSING = "Um weiterzumachen, press any key...";

const PROMPTS = {
    rechteck: ["Eingabe der Laenge des Rechtecks:\t", "Eingabe der Breite des Rechtecks:\t"],
    teilung: ["Eingabe einer natuerlichen Zahl:\t\t", "Eingabe einer weiteren natuerlichen Zahl:\t"],
    wechsel: ["Eingabe der 1. Zahl:\t", "Eingabe der 2. Zahl:\t"],
};

const NUMBER = "(\\S+)";
const WHOLE = "(-?\\d+)";
const RESULTS = {
    rechteck: [
        new RegExp(`^Flaeche = ${NUMBER}, Umfang = ${NUMBER}$`),
        new RegExp(`^und die Diagonale = ${NUMBER}$`),
    ],
    teilung: [
        new RegExp(
            `^${WHOLE} ist in ${WHOLE} ${WHOLE}-mal enthalten\\. ` +
                `Der Rest der Division betraegt: ${WHOLE}$`,
        ),
    ],
    wechsel: [
        new RegExp(`^Die 1\\. Zahl lautet ${WHOLE}, die zweite Zahl lautet ${WHOLE}$`),
        new RegExp(`^Die 1\\. Zahl lautet nun ${WHOLE}, die zweite Zahl lautet ${WHOLE}$`),
    ],
};

// The reasons teilung gives for a division it does not make.
const REFUSALS = new Map([
    ["teilung: Division durch 0 ist nicht definiert", "zero"],
    ["teilung: keine Zahl gelesen, Division durch 0 ist nicht definiert", "unread"],
    ["teilung: Quotient ausserhalb des Zahlenbereichs", "range"],
]);

// The text typed at each prompt, read from the screen's start, or nulls where lines typed before
// the first prompt stand there. The next prompt right after an entry, on its line, shows that
// the read met the end of the input there (Ctrl-D, which a console does not echo): the entry
// ends with the end's "^Z", as after Ctrl-Z.
function typedAtPrompts(program, lines) {
    const [first, second] = PROMPTS[program].map((prompt) => prompt.replace(/\W/g, "\\$&"));
    const [, typed, lineEnd, next] =
        lines.join("\n").match(new RegExp(`^${first}(.*?)(\n?)${second}(.*)`)) ?? [];
    return typed === undefined ? [null, null] : [lineEnd ? typed : typed + END, next];
}

// The matches of the program's result lines, in order, each on a line after the one before.
function resultLines(program, lines) {
    const found = [];
    let from = 0;
    for (const pattern of RESULTS[program]) {
        const index = lines.findIndex((line, at) => at >= from && pattern.test(line));
        if (index < 0) {
            return null;
        }
        found.push(...pattern.exec(lines[index]).slice(1));
        from = index + 1;
    }
    return found;
}

const READERS = {
    rechteck: ([area, perimeter, diagonal]) => ({ area, perimeter, diagonal }),
    teilung: ([divisor, dividend, quotient, remainder]) => ({
        divisor,
        dividend,
        quotient,
        remainder,
    }),
    wechsel: ([first, second, firstAfter, secondAfter]) => ({
        before: [first, second],
        after: [firstAfter, secondAfter],
    }),
};

// The lines written before the closing message, or null while it has not been written.
function linesBeforeClosing(lines, openLine) {
    const closing = lines.findIndex((line) => line.startsWith(CLOSING));
    if (closing >= 0) {
        return lines.slice(0, closing);
    }
    return openLine.startsWith(CLOSING) ? lines : null;
}

// The run's result: { entries, ...numbers }, { entries, refusal }, or null when the lines hold
// neither (a run interrupted, or a program's text the page does not know). The practice mode
// reads its runs with it too.
export function runResult(program, lines) {
    const entries = typedAtPrompts(program, lines);
    const refusal = lines.map((line) => REFUSALS.get(line)).find(Boolean);
    if (refusal) {
        return { entries, refusal };
    }
    const numbers = resultLines(program, lines);
    return numbers && { entries, ...READERS[program](numbers) };
}

const PICTURES = { rechteck: rectanglePicture, teilung: divisionPicture, wechsel: swapPicture };
const STORED_SWITCH = "rechenuebungen-bilder";

const element = (id) => document.getElementById(id);
const transcript = element("transcript");
const openLine = element("prompt");
const field = element("line");
const aid = element("result-aid");
const hint = element("entry-hint");
const pictureSwitch = element("show-pictures");

const program = () => document.querySelector("nav a[aria-current]")?.dataset.program;
const lines = () => [...transcript.children].map((line) => line.textContent);

const TAB_HINT = "Tab steht jetzt in der Zeile. Esc und dann Tab verlässt das Feld.";

// The hints on the line being typed: a decimal where the program reads another kind of number,
// in what was typed at the prompts or is in the field; a tab typed; the closing pause.
function showHint(name, shown) {
    const open = openLine.textContent;
    const typed = [...typedAtPrompts(name, [...shown, open]), field.value].join("\n");
    const decimal = name === "rechteck";
    const slip = typed.match(decimal ? /\d+,\d+/ : /([+-]?\d+)[.,]\d/);
    const text = [
        slip &&
            (decimal
                ? `Kommazahlen mit Punkt: ${slip[0].replace(",", ".")}`
                : `Nur ganze Zahlen: ${slip[1]}`),
        field.value.includes("\t") && TAB_HINT,
        open.startsWith(CLOSING) && !field.readOnly && "Zum Beenden Enter drücken.",
    ]
        .filter(Boolean)
        .join("\n");
    if (hint.textContent !== text) {
        hint.textContent = text;
    }
}

// The picture drawn for the lines it shows, so that a write after the result redraws nothing.
let drawnFor = null;

function showPicture(name, shown) {
    const written = linesBeforeClosing(shown, openLine.textContent);
    const key = written && `${name}\n${written.join("\n")}`;
    if (key === drawnFor) {
        return;
    }
    drawnFor = key;
    const result = written && runResult(name, written);
    aid.replaceChildren(...(result ? PICTURES[name](result) : []));
    aid.hidden = !result || !pictureSwitch.checked;
}

function follow() {
    const name = program();
    const shown = lines();
    showHint(name, shown);
    showPicture(name, shown);
}

function stored() {
    try {
        return localStorage.getItem(STORED_SWITCH);
    } catch {
        return null;
    }
}

function store(value) {
    try {
        localStorage.setItem(STORED_SWITCH, value);
    } catch {
        // A browser that keeps nothing for the page: the switch holds for this visit only.
    }
}

pictureSwitch.checked = stored() !== "aus";
// The switch stands disabled until this module is here to follow it.
pictureSwitch.disabled = false;
pictureSwitch.addEventListener("change", () => {
    store(pictureSwitch.checked ? "an" : "aus");
    aid.hidden = !pictureSwitch.checked || aid.childElementCount === 0;
});
field.addEventListener("input", () => showHint(program(), lines()));
// The console followed: its lines, and the field, which is read-only once the program has ended.
const following = new MutationObserver(follow);
following.observe(transcript, { childList: true });
following.observe(openLine, { childList: true, characterData: true, subtree: true });
following.observe(field, { attributeFilter: ["readonly"] });
follow();
