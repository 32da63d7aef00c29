// The picture of a rectangle's measures: the rectangle to scale, the longer side across, the sides
// labelled with the numbers typed, the area filled (with unit squares where the sides are small
// whole numbers), the perimeter as the outline, the diagonal as a dashed line, and each measure
// with its formula and the value the program wrote. Where no rectangle can be drawn (a side
// negative, infinite or not known), sentences say why, with the formulas and the values: where a
// side is not known, the sentences on the learner's slips (aids/slips.js) that show why.
import {
    NOT_TO_SCALE,
    WIDTH,
    bracketed,
    centred,
    label,
    picture,
    sentences,
    svg,
    textWidth,
} from "./drawing.js";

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
function withoutDrawing(result, known, slips) {
    const { area, perimeter, diagonal } = result;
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
        const unknown =
            "Welche Seiten das Programm gelesen hat, ist hier nicht abzulesen. " +
            "Gib jede Seite als eine Zahl ein, zum Beispiel 3 und 4.";
        return sentences(...(slips.length > 0 ? slips : [unknown]));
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

export function rectanglePicture(result, slips) {
    const known = sides(result.entries);
    const reasons = withoutDrawing(result, known, slips);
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
