// The practice mode's tasks: three levels per exercise, and series of tasks drawn within a level's
// bounds, no two alike. A task holds the entries typed at the program's two prompts and the fields
// the learner answers; what is right is what the program then writes, never a value of this module.

export const FIELDS = {
    area: "Fläche",
    perimeter: "Umfang",
    diagonal: "Diagonale",
    quotient: "wie oft",
    remainder: "Rest",
    first: "1. Zahl",
    second: "2. Zahl",
};

// The decimals an answer is asked for, in words.
export const places = (decimals) => (decimals === 1 ? "1 Stelle" : `${decimals} Stellen`);

const level = (number, description) => ({ level: number, title: `Stufe ${number}`, description });

export const LEVELS = {
    rechteck: [
        level(1, "Ganze Seiten von 1 bis 10: Fläche und Umfang."),
        level(2, "Seiten bis 20, auch mit Komma wie 2,5: Fläche und Umfang."),
        level(3, "Dazu die Diagonale, auf 2 Stellen nach dem Komma."),
    ],
    teilung: [
        level(1, "Das Einmaleins: Zahlen bis 100, geteilt durch 2 bis 10."),
        level(2, "Zahlen bis 1000, geteilt durch 2 bis 25."),
        level(3, "Mit 0 und mit Minuszahlen, so wie das Programm rechnet."),
    ],
    wechsel: [
        level(1, "Kleine Zahlen von 0 bis 100."),
        level(2, "Große Zahlen und Minuszahlen, bis an die Grenzen des Programms."),
        level(3, "Eingaben, die das Programm nur zum Teil liest."),
    ],
};

const whole = (random, from, to) => from + Math.floor(random() * (to - from + 1));
const pick = (random, list) => list[Math.floor(random() * list.length)];
const shuffled = (random, pair) => (random() < 0.5 ? pair : [pair[1], pair[0]]);

// Sides in tenths: whole up to 10 or 20, or with a decimal after the point.
function side(random, kind) {
    return kind === "decimal"
        ? 10 * whole(random, 0, 19) + whole(random, 1, 9)
        : 10 * whole(random, 1, kind === "up to 20" ? 20 : 10);
}

// The decimals of a value in hundredths or tenths, so that the answer gives it exactly.
function decimalsOf(value, scale) {
    let decimals = scale;
    for (let rest = value; decimals > 0 && rest % 10 === 0; rest /= 10) {
        decimals -= 1;
    }
    return decimals;
}

// Rectangles whose diagonal is whole, with sides up to 20.
const WHOLE_DIAGONALS = [[3, 4], [6, 8], [9, 12], [12, 16], [15, 20], [5, 12], [8, 15]];

// Level 1 whole sides; from level 2 every other task a side with a decimal, so that each series
// has some; level 3 begins with whole diagonals.
function sides(random, number, index) {
    if (number === 1) {
        return [side(random), side(random)];
    }
    if (number === 3 && index < 2) {
        return shuffled(random, pick(random, WHOLE_DIAGONALS)).map((length) => 10 * length);
    }
    const first = index % 2 === 1 ? "decimal" : "up to 20";
    const second = first === "decimal" && random() < 0.5 ? "decimal" : "up to 20";
    return shuffled(random, [side(random, first), side(random, second)]);
}

// The decimals asked of a rectangle's measures are those its sides, in hundredths, give.
function rectangleTask(number, entries) {
    const [a, b] = entries.map((entry) => Math.round(Number(entry) * 100));
    const decimals = {
        area: decimalsOf(a * b, 4),
        perimeter: decimalsOf(2 * (a + b), 2),
        diagonal: number === 3 ? 2 : 0,
    };
    const asks = number === 3 ? ["area", "perimeter", "diagonal"] : ["area", "perimeter"];
    const [length, width] = entries.map((entry) => entry.replace(".", ","));
    return {
        asks,
        decimals: Object.fromEntries(asks.map((f) => [f, decimals[f]]).filter(([, d]) => d)),
        text: `Ein Rechteck ist ${length} lang und ${width} breit.`,
    };
}

const rectangle = (random, number, index) =>
    sides(random, number, index).map((tenths) => String(tenths / 10));

// A division of the times tables or, from level 2, up to 1000 by up to 25, with a remainder or
// without; now and then, in the times tables, one that goes 0 times.
function division(random, number, remainder) {
    const divisor = whole(random, 2, number === 2 ? 25 : 10);
    const least = number === 1 && remainder ? 0 : 1;
    const quotient =
        number === 2 ? whole(random, 1, Math.floor(1000 / divisor)) : whole(random, least, 10);
    const rest = remainder ? whole(random, 1, divisor - 1) : 0;
    const dividend = quotient * divisor + rest;
    return dividend <= (number === 2 ? 1000 : 100) && [dividend, divisor];
}

// Level 3 in turn: 0 divided, a negative dividend, a negative divisor, both negative.
const SIGNS = [[0, 1], [-1, 1], [1, -1], [-1, -1]];

function signed(random, turn) {
    const [dividend, divisor] = division(random, 1, random() < 0.6) || [];
    const [first, second] = SIGNS[turn % 4];
    return dividend && [first * dividend, second * (first ? 1 : pick(random, [1, -1])) * divisor];
}

const DIVISIONS = [
    (random, turn) => division(random, 1, turn % 2),
    (random, turn) => division(random, 2, turn % 2),
    signed,
];

function quotient(random, number, turn) {
    const numbers = DIVISIONS[number - 1](random, turn);
    return numbers && numbers.map(String);
}

const quotientTask = (number, [dividend, divisor]) => ({
    asks: ["quotient", "remainder"],
    decimals: {},
    text: `Teile ${dividend} durch ${divisor}.`,
});

const LIMITS = [-2147483648, 2147483647];

// A number at the program's limits, or else negative half the time, or of 4 to 10 digits.
function large(random) {
    if (random() < 0.15) {
        return pick(random, LIMITS);
    }
    const negative = random() < 0.5;
    const digits = whole(random, negative ? 1 : 4, 10);
    const amount = whole(random, 10 ** (digits - 1), digits === 10 ? LIMITS[1] : 10 ** digits - 1);
    return negative ? -amount : amount;
}

// Entries that the program reads only in part, or with something before the number that it
// passes over.
const PARTIAL = [
    (a, b, d) => [`${a}.${d}`, `${b}`],
    (a, b, d) => [`${a},${d}`, `${b}`],
    (a, b) => [`${a}cm`, `${b}`],
    (a, b, d) => [`${a}`, `${b}.${d}`],
    (a, b) => [`${a}`, `${b}kg`],
    (a, b) => [`+${a}`, `${b}`],
    (a, b) => [` ${a}`, `${b}`],
];

const quoted = (entry) => `„${entry}“${entry.startsWith(" ") ? " (mit Leerzeichen vorn)" : ""}`;

const EXCHANGES = [
    (random) => [whole(random, 0, 100), whole(random, 0, 100)].map(String),
    (random) => [large(random), large(random)].map(String),
    (random) => pick(random, PARTIAL)(...[99, 99, 9].map((top) => whole(random, 1, top))),
];

function exchange(random, number) {
    const entries = EXCHANGES[number - 1](random);
    return entries[0] !== entries[1] && entries;
}

function exchangeTask(number, entries) {
    const shown = number === 3 ? entries.map(quoted) : entries;
    return {
        asks: ["first", "second"],
        decimals: {},
        text: `Eingegeben werden ${shown[0]} und ${shown[1]}.`,
    };
}

const DRAWS = { rechteck: rectangle, teilung: quotient, wechsel: exchange };
const TASKS = { rechteck: rectangleTask, teilung: quotientTask, wechsel: exchangeTask };

// The task of an exercise's level with the entries given, as a series has it.
export const taskOf = (exercise, number, entries) => ({
    exercise,
    level: number,
    entries,
    ...TASKS[exercise](number, entries),
});

// A rectangle is the same with its sides the other way round.
export const sameTask = ({ exercise, entries }) =>
    (exercise === "rechteck" ? [...entries].sort() : entries).join("\n");

// A series of tasks, each drawn again until it is new to the series. The turn, from a start of its
// own per series, takes the levels that alternate kinds of tasks through them.
export function series(exercise, number, count = 5, random = Math.random) {
    const tasks = [];
    const keys = new Set();
    const start = whole(random, 0, 3);
    for (let tries = 0; tasks.length < count; tries += 1) {
        if (tries > 1000 * count) {
            throw new RangeError(`${count} Aufgaben: so viele verschiedene gibt es hier nicht`);
        }
        const index = tasks.length;
        const turn = exercise === "rechteck" ? index : start + index;
        const entries = DRAWS[exercise](random, number, turn);
        const task = entries && taskOf(exercise, number, entries);
        if (task && !keys.has(sameTask(task))) {
            keys.add(sameTask(task));
            tasks.push(task);
        }
    }
    return tasks;
}
