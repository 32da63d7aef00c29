// A series of tasks in the page's address, as a teacher's link gives it:
// #teilung/ueben?stufe=1&aufgaben=17:5,23:4 (the tasks), #teilung/ueben?stufe=2&anzahl=8 (random
// tasks of a level). The address is read as data: an entry is set only where the program reads it
// whole as its task needs, and every other one is named in a problem's text, cut short.
import { sameTask, taskOf } from "./tasks.js";

export const MAX_TASKS = 12;
const MAX_ADDRESS = 2000;
const MAX_PROBLEMS = 12;
const SHOWN = 30;
const INT32 = 2 ** 31;

// An entry as a problem shows it: cut short, with no character that moves or hides text.
function shown(text) {
    const visible = text.replace(/[\p{Cc}\p{Cf}\u2028\u2029]/gu, "\uFFFD");
    return `„${visible.length > SHOWN ? `${visible.slice(0, SHOWN)}…` : visible}“`;
}

// A piece of the address as a link carries it: percent-encoded, "+" for a space; null where the
// encoding is broken.
function decoded(text) {
    try {
        return decodeURIComponent(text.replaceAll("+", " "));
    } catch {
        return null;
    }
}

// Each reader gives the entry as the task has it, or the reason it is none.
const whole = (entry) => {
    if (!/^-?\d+$/.test(entry)) {
        return { reason: `${shown(entry)} ist keine ganze Zahl.` };
    }
    const number = Number(entry);
    return number >= -INT32 && number < INT32
        ? { entry: String(number) }
        : { reason: `${shown(entry)} liegt nicht zwischen -2147483648 und 2147483647.` };
};

// A side: a decimal with a point, over 0 up to 100, so that the area the program writes with its
// 6 digits has no exponent.
const side = (entry) =>
    /^\d{1,3}(\.\d{1,2})?$/.test(entry) && Number(entry) > 0 && Number(entry) <= 100
        ? { entry: String(Number(entry)) }
        : { reason: `${shown(entry)} ist keine Seite von 0.01 bis 100 wie 2.5.` };

// wechsel's level 3: an entry the program reads only in part, as the level's tasks have them.
const partial = (entry) =>
    /^([+ ]\d{1,9}|\d{1,9}([.,]\d|cm|kg))$/.test(entry) ? { entry } : whole(entry);

const READERS = {
    rechteck: () => [side, side],
    teilung: () => [whole, whole],
    wechsel: (stufe) => (stufe === 3 ? [partial, partial] : [whole, whole]),
};

const DIVISION_BY_ZERO = "Durch 0 kann man nicht teilen.";

function readTask(exercise, stufe, item) {
    const pieces = item.split(":").map(decoded);
    if (pieces.includes(null)) {
        return { reason: "Die Zeichen sind falsch kodiert." };
    }
    if (pieces.length !== 2) {
        return { reason: "Eine Aufgabe sind zwei Zahlen mit „:“ dazwischen." };
    }
    const read = READERS[exercise](stufe).map((reader, index) => reader(pieces[index]));
    const reason = read.find((each) => each.reason)?.reason;
    if (!reason && exercise === "teilung" && read[1].entry === "0") {
        return { reason: DIVISION_BY_ZERO };
    }
    return reason ? { reason } : { entries: read.map((each) => each.entry) };
}

// The lowest level whose kind of task the entries fit.
const within = (entry, from, to) => /^-?\d+$/.test(entry) && entry >= from && entry <= to;
const DIVISIONS = [[100, 10], [1000, 25]];
const fitsDivision = ([dividend, divisor]) => ([top, most]) =>
    within(dividend, 1, top) && within(divisor, 2, most);
const LOWEST = {
    rechteck: (entries) => (entries.every((e) => within(e, 1, 10)) ? 1 : 2),
    teilung: (entries) => 1 + DIVISIONS.findIndex(fitsDivision(entries)) || 3,
    wechsel: (entries) => (entries.every((e) => within(e, 0, 100)) ? 1 : 2),
};

// The address's exercise and its query's values by name, the first of each, raw.
function partsOf(hash, problems) {
    const [path, query = ""] = hash.replace(/^#/, "").split(/\?(.*)/s);
    const values = new Map();
    for (const pair of query.split("&").filter(Boolean)) {
        const [name, value = ""] = pair.split(/=(.*)/s);
        const key = decoded(name);
        if (["stufe", "anzahl", "aufgaben"].includes(key) && values.has(key)) {
            problems.push(`„${key}“ steht mehrmals in der Adresse: Es gilt die erste Angabe.`);
        } else {
            values.set(key, value);
        }
    }
    const exercise = decoded(path.split("/")[0]);
    return { exercise: Object.hasOwn(READERS, exercise) ? exercise : null, values };
}

function choice(values, name, pattern, fallback, problem) {
    const value = values.has(name) ? decoded(values.get(name)) : null;
    if (values.has(name) && !pattern.test(value)) {
        problem(`${shown(value ?? values.get(name))}`);
    }
    return pattern.test(value) ? Number(value) : fallback;
}

// The tasks of the list, each set once, with a problem named for every other item.
function listed(exercise, stufe, list, problems) {
    const tasks = [];
    const seen = new Map();
    list.split(",").filter(Boolean).forEach((item, index) => {
        const named = `Aufgabe ${index + 1} (${shown(decoded(item) ?? item)})`;
        const { entries, reason } = readTask(exercise, stufe, item);
        const same = entries && sameTask({ exercise, entries });
        if (reason) {
            problems.push(`${named}: ${reason}`);
        } else if (seen.has(same)) {
            problems.push(`${named} ist dieselbe wie Aufgabe ${seen.get(same)}: Sie kommt einmal.`);
        } else {
            seen.set(same, index + 1);
            tasks.push({ named, entries });
        }
    });
    const left = tasks.splice(MAX_TASKS).map(({ named }) => named).join(", ");
    if (left) {
        const words = `Mehr als ${MAX_TASKS} Aufgaben: Nicht gestellt werden ${left}`;
        problems.push(words.length > 200 ? `${words.slice(0, 200)} …` : `${words}.`);
    }
    return tasks.map(({ entries }) => entries);
}

// The series an address holds: its exercise (null where the page has none of that name), the
// level and the tasks where it names them (else null), the count of random tasks, and the
// problems of its entries in words.
export function seriesFromAddress(hash) {
    const problems = [];
    const series = { exercise: null, level: null, tasks: null, count: 5, problems };
    if (hash.length > MAX_ADDRESS) {
        problems.push(`Die Adresse ist zu lang (über ${MAX_ADDRESS} Zeichen): Sie gilt nicht.`);
        return series;
    }
    const { exercise, values } = partsOf(hash, problems);
    series.exercise = exercise;
    series.level = choice(values, "stufe", /^[1-3]$/, null, (value) =>
        problems.push(`Stufe ${value}: Es gibt die Stufen 1, 2 und 3.`),
    );
    series.count = choice(values, "anzahl", /^([1-9]|1[0-2])$/, 5, (value) =>
        problems.push(`Anzahl ${value}: Es sind 1 bis ${MAX_TASKS} Aufgaben.`),
    );
    const list = (exercise && values.get("aufgaben")) || "";
    const entries = listed(exercise, series.level, list, problems);
    if (entries.length) {
        series.level ??= Math.max(...entries.map(LOWEST[exercise]));
        series.tasks = entries.map((each) => taskOf(exercise, series.level, each));
        series.count = entries.length;
    }
    if (problems.length > MAX_PROBLEMS) {
        const more = problems.splice(MAX_PROBLEMS - 1).length;
        problems.push(`… und ${more} weitere Angaben, die nicht gelten.`);
    }
    return series;
}

// The address of a series, whose entries read back as they are.
export function seriesAddress(exercise, level, tasks) {
    const list = tasks.map(({ entries }) => entries.map(encodeURIComponent).join(":"));
    return `#${exercise}/ueben?stufe=${level}&aufgaben=${list.join(",")}`;
}
