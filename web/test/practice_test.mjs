#!/usr/bin/env node
// The practice mode's logic: the series of tasks of every exercise and level, seeded, within their
// bounds and without repeats; and the judging and the hints against the numbers the programs
// write, each run here as the page runs it, the WebAssembly program under WASI (run_wasi.mjs).
// Usage: node web/test/practice_test.mjs [PROGRAM_DIRECTORY]
//        (the WebAssembly programs as the page runs them; build/web/web/programs by default)
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { argv, execPath } from "node:process";
import test from "node:test";
import { fileURLToPath } from "node:url";
import { judge, readAnswer } from "../site/practice/judging.js";
import { MISTAKES } from "../site/practice/mistakes.js";
import { LEVELS, series } from "../site/practice/tasks.js";
import { seeded } from "./seeded_random.mjs";

const here = (path) => fileURLToPath(new URL(path, import.meta.url));
const programs = argv[2] ?? here("../../build/web/web/programs");

// The programs' output for each dialogue: the entries typed, then Enter at the closing pause.
function outputs(dialogues) {
    const folder = mkdtempSync(join(tmpdir(), "practice-"));
    try {
        const list = dialogues.map(({ exercise, entries }, index) => {
            const input = join(folder, `${index}.in`);
            writeFileSync(input, `${entries.join("\n")}\n\n`);
            return [join(programs, `${exercise}.wasm`), input, join(folder, `${index}`)].join("\t");
        });
        writeFileSync(join(folder, "list"), `${list.join("\n")}\n`);
        execFileSync(execPath, [here("run_wasi.mjs"), "--batch", join(folder, "list")]);
        // The programs end their lines as a DOS console does, with CR LF.
        const output = (index) => readFileSync(join(folder, `${index}.out`), "utf8");
        return dialogues.map((_, index) => output(index).replaceAll("\r\n", "\n"));
    } finally {
        rmSync(folder, { recursive: true });
    }
}

// The result's numbers as texts, in the shape of the page's reader of a result.
const RESULTS = {
    rechteck: [/Flaeche = (\S+), Umfang = (\S+)\nund die Diagonale = (\S+)\n/, (n) => ({
        area: n[0], perimeter: n[1], diagonal: n[2],
    })],
    teilung: [/(\S+) ist in (\S+) (\S+)-mal enthalten\. Der Rest der Division betraegt: (\S+)\n/,
        (n) => ({ divisor: n[0], dividend: n[1], quotient: n[2], remainder: n[3] })],
    wechsel: [/lautet (\S+), die zweite Zahl lautet (\S+)\n\n.*lautet nun (\S+), .* lautet (\S+)\n/,
        (n) => ({ before: [n[0], n[1]], after: [n[2], n[3]] })],
};

function results(tasks) {
    return outputs(tasks).map((output, index) => {
        const [pattern, shape] = RESULTS[tasks[index].exercise];
        const numbers = output.match(pattern);
        assert.ok(numbers, `${tasks[index].entries}: ${output}`);
        return shape(numbers.slice(1));
    });
}

const SERIES = 2000;
const numbers = (task) => task.entries.map(Number);
const wholeIn = (from, to) => (entry) => /^-?\d+$/.test(entry) && entry >= from && entry <= to;
const side = (entry) => /^\d+(\.\d)?$/.test(entry) && entry >= 0.1 && entry <= 20;
const hasDecimal = (tasks) => tasks.some((task) => task.entries.some((e) => e.includes(".")));
const INT32 = [-2147483648, 2147483647];
const PARTIAL = [/^\d+[.,]\d$/, /^\d+(cm|kg)$/, /^[+ ]\d+$/, /^\d+$/];

// For each level: what each task and what each series holds.
const BOUNDS = {
    rechteck: [
        { task: (t) => t.entries.every(wholeIn(1, 10)) },
        { task: (t) => t.entries.every(side), series: hasDecimal },
        {
            task: (t) => t.entries.every(side) && t.decimals.diagonal === 2,
            series: (tasks) =>
                tasks.slice(0, 2).every((t) => Number.isInteger(Math.hypot(...numbers(t)))),
        },
    ],
    teilung: [
        {
            task: (t) => wholeIn(1, 100)(t.entries[0]) && wholeIn(2, 10)(t.entries[1]),
            series: (tasks) =>
                new Set(tasks.map((t) => numbers(t)[0] % numbers(t)[1] > 0)).size === 2,
        },
        { task: (t) => wholeIn(1, 1000)(t.entries[0]) && wholeIn(2, 25)(t.entries[1]) },
        {
            task: (t) =>
                wholeIn(-100, 100)(t.entries[0]) &&
                [2, 3, 4, 5, 6, 7, 8, 9, 10].includes(Math.abs(numbers(t)[1])) &&
                (numbers(t)[0] <= 0 || numbers(t)[1] < 0),
            series: (tasks) =>
                tasks.some((t) => t.entries[0] === "0") &&
                tasks.some((t) => t.entries.some((entry) => entry.startsWith("-"))),
        },
    ],
    wechsel: [
        { task: (t) => t.entries.every(wholeIn(0, 100)) && t.entries[0] !== t.entries[1] },
        {
            task: (t) =>
                t.entries.every(wholeIn(...INT32)) &&
                numbers(t).every((n) => n < 0 || n >= 1000) &&
                t.entries[0] !== t.entries[1],
        },
        {
            task: (t) =>
                t.entries.every((entry) => PARTIAL.some((pattern) => pattern.test(entry))) &&
                t.entries.some((entry) => !/^\d+$/.test(entry)),
        },
    ],
};

const same = (exercise) => (task) =>
    (exercise === "rechteck" ? [...task.entries].sort() : task.entries).join("\n");

test("every series of every level within the level's bounds, no task twice", () => {
    for (const [exercise, levels] of Object.entries(BOUNDS)) {
        levels.forEach((bounds, index) => {
            const level = LEVELS[exercise][index].level;
            const random = seeded(index + 1);
            for (let count = 0; count < SERIES; count += 1) {
                const tasks = series(exercise, level, 5, random);
                const where = `${exercise} Stufe ${level}: ${tasks.map((t) => t.entries)}`;
                assert.equal(tasks.length, 5, where);
                assert.equal(new Set(tasks.map(same(exercise))).size, 5, where);
                for (const task of tasks) {
                    assert.ok(bounds.task(task), `${where}: ${task.entries}`);
                    assert.equal(task.exercise, exercise);
                    assert.equal(task.level, level);
                    assert.ok(task.text.length > 0);
                }
                assert.ok(bounds.series?.(tasks) ?? true, where);
            }
        });
    }
});

test("over many series: the limits of int, a few dividends below the divisor", () => {
    const random = seeded(7);
    const all = (exercise, level) =>
        Array.from({ length: SERIES }, () => series(exercise, level, 5, random)).flat();
    const large = all("wechsel", 2).flatMap((task) => task.entries);
    assert.ok(INT32.every((limit) => large.includes(String(limit))));
    const times = all("teilung", 1);
    const below = times.filter((task) => numbers(task)[0] < numbers(task)[1]).length;
    assert.ok(below > 0 && below < times.length / 5, `${below} of ${times.length}`);
    const partial = all("wechsel", 3).flatMap((task) => task.entries);
    assert.ok(PARTIAL.slice(0, 3).every((pattern) => partial.some((e) => pattern.test(e))));
});

// Every task the program runs gives a result, without a refusal; its own numbers, typed with a
// decimal comma, are right; the first tasks of rechteck's level 3 have a whole diagonal.
test("the programs' results for the tasks of every level, judged right when typed", () => {
    const random = seeded(11);
    const tasks = Object.entries(LEVELS).flatMap(([exercise, levels]) =>
        levels.flatMap(({ level }) =>
            Array.from({ length: 60 }, () => series(exercise, level, 5, random)).flat(),
        ),
    );
    results(tasks).forEach((result, index) => {
        const task = tasks[index];
        const own = { ...result, first: result.after?.[0], second: result.after?.[1] };
        const answers = Object.fromEntries(task.asks.map((f) => [f, own[f].replace(".", ",")]));
        const judged = judge(task, answers, result);
        assert.ok(judged.right, `${task.entries}: ${JSON.stringify(judged)}`);
    });
    const firsts = tasks.filter((task) => task.exercise === "rechteck" && task.level === 3);
    const starts = firsts.filter((_, index) => index % 5 < 2);
    assert.ok(results(starts).every((result) => /^\d+$/.test(result.diagonal)));
});

test("readAnswer: comma or point, spaces, signs, trailing zeros; no number otherwise", () => {
    const cases = [
        ["12", { kind: "number", digits: "12", decimals: 0, value: 12 }],
        [" 12,0 ", { kind: "number", digits: "120", decimals: 1, value: 12 }],
        ["12.00", { kind: "number", digits: "1200", decimals: 2, value: 12 }],
        ["-3", { kind: "number", digits: "-3", decimals: 0, value: -3 }],
        ["+3", { kind: "number", digits: "3", decimals: 0, value: 3 }],
        ["−3", { kind: "number", digits: "-3", decimals: 0, value: -3 }],
        [",5", { kind: "number", digits: "5", decimals: 1, value: 0.5 }],
        ["", { kind: "empty" }],
        ["   ", { kind: "empty" }],
        ["zwölf", { kind: "nan" }],
        ["1.000.000", { kind: "nan" }],
        ["3,6 cm", { kind: "nan" }],
        ["-", { kind: "nan" }],
        ["1e6", { kind: "nan" }],
    ];
    for (const [text, read] of cases) {
        assert.deepEqual(readAnswer(text), read, text);
    }
});

// The tables: a task's entries, the answers typed, and for each field its verdict and the name of
// the mistake whose hint it gets. The program's result comes from running it on the entries.
const task = (exercise, entries, asks, decimals = {}) => ({ exercise, entries, asks, decimals });
const SIDES = ["area", "perimeter"];
const ALL_SIDES = [...SIDES, "diagonal"];
const DIVISION = ["quotient", "remainder"];
const SWAP = ["first", "second"];
const R = ["right"];
const E = ["empty"];
const N = ["nan"];
const D = ["decimals"];
const W = ["wrong"];
const wrong = (name) => ["wrong", name];
const ONE_SIDE_MISSING = "Umfang als 2 · Länge + Breite oder Länge + 2 · Breite";

const CASES = [
    // 2 and 3: Fläche 6, Umfang 10, Diagonale 3.60555.
    [task("rechteck", ["2", "3"], ALL_SIDES, { diagonal: 2 }), [
        [{ area: "6", perimeter: "10", diagonal: "3,61" }, [R, R, R]],
        [{ area: "6,0", perimeter: " 10 ", diagonal: "3.61" }, [R, R, R]],
        [{ area: "6.00", perimeter: "+10", diagonal: "3,6056" }, [R, R, R]],
        [{ area: "6,00", perimeter: "10,000", diagonal: "3,605550" }, [R, R, R]],
        [{ area: "", perimeter: "zehn", diagonal: "3,6" }, [E, N, D]],
        [{ area: "6", perimeter: "10", diagonal: "4" }, [R, R, D]],
        [{ area: "6", perimeter: "10", diagonal: "3" }, [R, R, D]],
        [{ area: "6", perimeter: "10", diagonal: "3,605" }, [R, R, W]],
        [{ area: "6", perimeter: "10", diagonal: "3,605551" }, [R, R, W]],
        [{ area: "10", perimeter: "6", diagonal: "5" }, [
            wrong("Fläche und Umfang vertauscht"),
            wrong("Umfang und Fläche vertauscht"),
            wrong("Diagonale als Länge + Breite"),
        ]],
        [{ area: "5", perimeter: "5", diagonal: "13" }, [
            wrong("Fläche als Länge + Breite"),
            wrong("Umfang als Länge + Breite"),
            wrong("Wurzel vergessen: Länge · Länge + Breite · Breite"),
        ]],
        [{ area: "6", perimeter: "7" }, [R, wrong(ONE_SIDE_MISSING), E]],
        [{ area: "6", perimeter: "8" }, [R, wrong(ONE_SIDE_MISSING), E]],
    ]],
    // Fläche 8.75, Umfang 12: a whole value asks for no decimals, 8.75 for two.
    [task("rechteck", ["2.5", "3.5"], SIDES, { area: 2 }), [
        [{ area: "8,75", perimeter: "12" }, [R, R]],
        [{ area: "8,750", perimeter: "12,00" }, [R, R]],
        [{ area: "8,8", perimeter: "12" }, [D, R]],
        [{ area: "8,7", perimeter: "12,5" }, [D, W]],
        [{ area: "8,74", perimeter: "6" }, [W, wrong("Umfang als Länge + Breite")]],
        [{ area: "6", perimeter: "8,75" }, [
            wrong("Fläche als Länge + Breite"),
            wrong("Umfang und Fläche vertauscht"),
        ]],
    ]],
    // Fläche 2.675, which binary floating point holds as 2.67499999…, Umfang 7.14.
    [task("rechteck", ["2.5", "1.07"], SIDES, { area: 2, perimeter: 2 }), [
        [{ area: "2,68", perimeter: "7,14" }, [R, R]],
        [{ area: "2,67", perimeter: "7,1" }, [W, D]],
        [{ area: "2,675", perimeter: "7,140" }, [R, R]],
    ]],
    // %g's exponents: Fläche 1e+06 and 1.5e-05.
    [task("rechteck", ["1000", "1000"], SIDES), [
        [{ area: "1000000", perimeter: "4000" }, [R, R]],
        [{ area: "1000000,00", perimeter: "4000,0" }, [R, R]],
        [{ area: "100000", perimeter: "2000" }, [W, wrong("Umfang als Länge + Breite")]],
    ]],
    [task("rechteck", ["0.003", "0.005"], SIDES, { area: 6, perimeter: 3 }), [
        [{ area: "0,000015", perimeter: "0,016" }, [R, R]],
        [{ area: "0,00002", perimeter: "0,02" }, [D, D]],
        [{ area: "0,0000150", perimeter: "0,008" }, [R, wrong("Umfang als Länge + Breite")]],
    ]],
    // Fläche 8381.02 of 8381.0205: the digits the program wrote, not more.
    [task("rechteck", ["123.45", "67.89"], SIDES, { area: 2, perimeter: 2 }), [
        [{ area: "8381,02", perimeter: "382,68" }, [R, R]],
        [{ area: "8381,0205", perimeter: "382,680" }, [W, R]],
    ]],
    // 17 : 5 = 3, Rest 2.
    [task("teilung", ["17", "5"], DIVISION), [
        [{ quotient: "3", remainder: "2" }, [R, R]],
        [{ quotient: " 3 ", remainder: "2,0" }, [R, R]],
        [{ quotient: "", remainder: "zwei" }, [E, N]],
        [{ quotient: "2", remainder: "3" }, [
            wrong("Wie oft und Rest vertauscht"),
            wrong("Rest und wie oft vertauscht"),
        ]],
        [{ quotient: "2", remainder: "7" }, [
            wrong("Wie oft: eins zu wenig"),
            wrong("Rest nicht kleiner als der Teiler"),
        ]],
        [{ quotient: "4", remainder: "1" }, [wrong("Wie oft: eins zu viel"), W]],
        [{ quotient: "3,4", remainder: "2" }, [wrong("Ergebnis als Kommazahl"), R]],
    ]],
    // -17 : 5 = -3, Rest -2, as C divides: toward 0.
    [task("teilung", ["-17", "5"], DIVISION), [
        [{ quotient: "-3", remainder: "-2" }, [R, R]],
        [{ quotient: "-4", remainder: "3" }, [
            wrong("Wie oft: eins zu viel"),
            wrong("Rest mit dem falschen Vorzeichen (oder wie beim Abrunden)"),
        ]],
        [{ quotient: "3", remainder: "2" }, [
            wrong("Wie oft mit dem falschen Vorzeichen"),
            wrong("Rest mit dem falschen Vorzeichen (oder wie beim Abrunden)"),
        ]],
        [{ quotient: "-2", remainder: "-7" }, [
            wrong("Wie oft: eins zu wenig"),
            wrong("Rest nicht kleiner als der Teiler"),
        ]],
    ]],
    // 17 : -5 = -3, Rest 2; -17 : -5 = 3, Rest -2; 0 : -7 = 0, Rest 0.
    [task("teilung", ["17", "-5"], DIVISION), [
        [{ quotient: "-3", remainder: "2" }, [R, R]],
        [{ quotient: "-4", remainder: "-2" }, [
            wrong("Wie oft: eins zu viel"),
            wrong("Rest mit dem falschen Vorzeichen (oder wie beim Abrunden)"),
        ]],
    ]],
    [task("teilung", ["-17", "-5"], DIVISION), [
        [{ quotient: "3", remainder: "-2" }, [R, R]],
        [{ quotient: "-3", remainder: "2" }, [
            wrong("Wie oft mit dem falschen Vorzeichen"),
            wrong("Rest mit dem falschen Vorzeichen (oder wie beim Abrunden)"),
        ]],
    ]],
    [task("teilung", ["0", "-7"], DIVISION), [
        [{ quotient: "0", remainder: "-0" }, [R, R]],
        [{ quotient: "1", remainder: "7" }, [
            wrong("Wie oft: eins zu viel"),
            wrong("Rest nicht kleiner als der Teiler"),
        ]],
    ]],
    // Exchanged: 7 and 3; the limits of int.
    [task("wechsel", ["7", "3"], SWAP), [
        [{ first: "3", second: "7" }, [R, R]],
        [{ first: "3,0", second: " 7" }, [R, R]],
        [{ first: "7", second: "3" }, [wrong("Nicht getauscht"), wrong("Nicht getauscht")]],
        [{ first: "", second: "sieben" }, [E, N]],
    ]],
    [task("wechsel", ["2147483647", "-2147483648"], SWAP), [
        [{ first: "-2147483648", second: "2147483647" }, [R, R]],
        [{ first: "2147483648", second: "-2147483647" }, [
            wrong("Minuszeichen vergessen oder dazuerfunden"),
            wrong("Minuszeichen vergessen oder dazuerfunden"),
        ]],
    ]],
    // Read in part: 7 of "7.5", and then no number in ".5": 0.
    [task("wechsel", ["7.5", "3"], SWAP), [
        [{ first: "0", second: "7" }, [R, R]],
        [{ first: "3", second: "7,5" }, [
            wrong("2. Eingabe gelesen, obwohl das Lesen schon an der 1. gescheitert ist"),
            wrong("Eingabe ganz genommen, obwohl das Programm nur einen Teil liest"),
        ]],
        [{ first: "7", second: "0" }, [wrong("Nicht getauscht"), wrong("Nicht getauscht")]],
    ]],
    [task("wechsel", ["12cm", "3"], SWAP), [
        [{ first: "0", second: "12" }, [R, R]],
        [{ first: "3", second: "12cm" }, [
            wrong("2. Eingabe gelesen, obwohl das Lesen schon an der 1. gescheitert ist"),
            N,
        ]],
    ]],
    [task("wechsel", ["5,5", "2"], SWAP), [[{ first: "0", second: "5" }, [R, R]]]],
    [task("wechsel", ["3", "7.5"], SWAP), [
        [{ first: "7", second: "3" }, [R, R]],
        [{ first: "7,5", second: "3" }, [
            wrong("Eingabe ganz genommen, obwohl das Programm nur einen Teil liest"),
            R,
        ]],
    ]],
    [task("wechsel", ["4", "9kg"], SWAP), [[{ first: "9", second: "4" }, [R, R]]]],
    [task("wechsel", ["+5", "8"], SWAP), [[{ first: "8", second: "5" }, [R, R]]]],
    [task("wechsel", [" 5", "8"], SWAP), [[{ first: "8", second: "+5" }, [R, R]]]],
];

const hintOf = (row, result, tried) =>
    typeof row.hint === "function" ? row.hint(result, tried) : row.hint;

test("judging and hints: a table per exercise against the programs' results", () => {
    const tried = CASES.map(([tried]) => tried);
    const met = new Set();
    results(tried).forEach((result, index) => {
        const [, answers] = CASES[index];
        for (const [typed, expected] of answers) {
            const judged = judge(tried[index], typed, result);
            const where = `${tried[index].entries} ${JSON.stringify(typed)}`;
            tried[index].asks.forEach((field, at) => {
                const [verdict, name] = expected[at];
                const row = MISTAKES.find(
                    (mistake) =>
                        mistake.exercise === tried[index].exercise &&
                        mistake.field === field &&
                        mistake.name === name,
                );
                assert.ok(!name || row, `no mistake ${name}`);
                met.add(row);
                const hint = row ? hintOf(row, result, tried[index]) : null;
                assert.deepEqual(judged.fields[field], { verdict, hint }, `${where} ${field}`);
            });
            const verdicts = expected.map(([verdict]) => verdict);
            assert.equal(judged.right, verdicts.every((v) => v === "right"), where);
            const unjudged = verdicts.some((v) => v === "nan" || v === "decimals");
            assert.equal(judged.unjudged, unjudged, where);
        }
    });
    const unmet = MISTAKES.filter((row) => !met.has(row));
    assert.deepEqual(unmet.map((row) => `${row.exercise} ${row.field}: ${row.name}`), []);
});

test("hints name the numbers, for negative numbers by their amounts", () => {
    const cases = [
        [["17", "5"], { quotient: "3", remainder: "7" }, "remainder",
            "Der Rest muss kleiner als 5 sein, sonst passt 5 noch einmal rein."],
        [["-17", "5"], { quotient: "-3", remainder: "-7" }, "remainder",
            "Ohne Minuszeichen muss der Rest kleiner als 5 sein, sonst passt 5 noch einmal rein."],
        [["23", "5"], { quotient: "3", remainder: "3" }, "quotient",
            "4 · 5 = 20, das passt noch in 23."],
        [["-17", "5"], { quotient: "-4", remainder: "-2" }, "quotient",
            "Ohne Minuszeichen gerechnet: 4 · 5 = 20 ist schon mehr als 17."],
        [["17", "-5"], { quotient: "-3", remainder: "-2" }, "remainder",
            "Der Rest hat das Vorzeichen der Zahl, die geteilt wird (hier 17)."],
    ];
    const tasks = cases.map(([entries]) => task("teilung", entries, DIVISION));
    results(tasks).forEach((result, index) => {
        const [, answers, field, hint] = cases[index];
        assert.equal(judge(tasks[index], answers, result).fields[field].hint, hint);
    });
});
