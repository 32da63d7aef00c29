// The picture of a division with remainder, from the four numbers the program wrote: as many
// counters as the dividend, in groups of the divisor, the remainder apart as squares of another
// colour under the groups; where that is too many to count, or a number is negative, a number line
// with the jumps of the divisor from 0 and the remainder after them, both sides of 0 in sight:
// to scale, or where the jumps are too many to draw, some of them and the remainder at one scale,
// marked as not to scale. A division the program refused gets sentences saying what to type.
// slips: the sentences on the learner's slips (aids/slips.js), told under the picture.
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

export function divisionPicture(result, slips) {
    const notes = sentences(...slips);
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
