#!/usr/bin/env node
// A series of tasks in the page's address: the links a teacher may give, valid and not, to the
// tasks they set and the problems they name; the address of any series read back to its tasks;
// any text at all read to tasks the programs take whole and to problems that are short text.
// Usage: node web/test/series_address_test.mjs
import assert from "node:assert/strict";
import test from "node:test";
import { MAX_TASKS, seriesAddress, seriesFromAddress } from "../site/practice/series_address.js";
import { LEVELS, series } from "../site/practice/tasks.js";
import { seeded } from "./seeded_random.mjs";

const many = (count, make) => Array.from({ length: count }, (_, index) => make(index)).join(",");

// hash, the level and the tasks' entries set (null: none), and the problems named, in order.
const CASES = [
    ["#teilung/ueben?aufgaben=17:5,23:4,100:7", 1, ["17 5", "23 4", "100 7"], []],
    ["#teilung/ueben?aufgaben=500:20", 2, ["500 20"], []],
    ["#teilung/ueben?aufgaben=17:5,-7:2", 3, ["17 5", "-7 2"], []],
    ["#teilung/ueben?stufe=2&aufgaben=17:5", 2, ["17 5"], []],
    ["#teilung/ueben?aufgaben=17:0", null, null, [/^Aufgabe 1 \(„17:0“\): Durch 0 kann man nicht/]],
    [
        "#teilung/ueben?aufgaben=17:5,1e5:3,0x10:2,%205:3,5%20:2,+5:1,5.0:1,:3,4,1:2:3",
        1,
        ["17 5"],
        [
            /^Aufgabe 2 \(„1e5:3“\): „1e5“ ist keine ganze Zahl/,
            /^Aufgabe 3 \(„0x10:2“\): „0x10“ ist keine ganze/,
            /^Aufgabe 4 \(„ 5:3“\): „ 5“ ist keine ganze/,
            /^Aufgabe 5 \(„5 :2“\): „5 “ ist keine ganze/,
            /^Aufgabe 6 \(„ 5:1“\): „ 5“ ist keine ganze/,
            /^Aufgabe 7 \(„5\.0:1“\): „5\.0“ ist keine ganze/,
            /^Aufgabe 8 \(„:3“\): „“ ist keine ganze/,
            /^Aufgabe 9 \(„4“\): Eine Aufgabe sind zwei Zahlen/,
            /^Aufgabe 10 \(„1:2:3“\): Eine Aufgabe sind zwei Zahlen/,
        ],
    ],
    [
        "#wechsel/ueben?aufgaben=2147483647:-2147483648,2147483648:1,1:-2147483649,%E0%A4:1",
        2,
        ["2147483647 -2147483648"],
        [
            /^Aufgabe 2 \(„2147483648:1“\): „2147483648“ liegt nicht zwischen/,
            /^Aufgabe 3 \(„1:-2147483649“\): „-2147483649“ liegt nicht zwischen/,
            /^Aufgabe 4 \(„%E0%A4:1“\): Die Zeichen sind falsch kodiert/,
        ],
    ],
    ["#wechsel/ueben?aufgaben=007:-0,3:4", 1, ["7 0", "3 4"], []],
    [
        "#wechsel/ueben?aufgaben=%2B5:3,12%2C3:4,5cm:2",
        null,
        null,
        [/^Aufgabe 1 \(„\+5:3“\): „\+5“ ist keine ganze/, /^Aufgabe 2/, /^Aufgabe 3/],
    ],
    ["#wechsel/ueben?stufe=3&aufgaben=%2B5:3,12%2C3:4,5cm:2", 3, ["+5 3", "12,3 4", "5cm 2"], []],
    ["#rechteck/ueben?aufgaben=3:4,10:1", 1, ["3 4", "10 1"], []],
    ["#rechteck/ueben?aufgaben=2.5:4,100:0.01,007.50:1", 2, ["2.5 4", "100 0.01", "7.5 1"], []],
    ["#rechteck/ueben?stufe=3&aufgaben=3:4", 3, ["3 4"], []],
    [
        "#rechteck/ueben?aufgaben=2%2C5:4,2.555:1,0:3,100.01:1,-1:2,.5:1,1.:1,3:4",
        1,
        ["3 4"],
        [1, 2, 3, 4, 5, 6, 7].map((n) => new RegExp(`^Aufgabe ${n} .*ist keine Seite von`)),
    ],
    [
        "#teilung/ueben?aufgaben=17:5,,23:4,17:5,,",
        1,
        ["17 5", "23 4"],
        [/^Aufgabe 3 \(„17:5“\) ist dieselbe wie Aufgabe 1/],
    ],
    [
        "#rechteck/ueben?aufgaben=3:4,4:3",
        1,
        ["3 4"],
        [/^Aufgabe 2 \(„4:3“\) ist dieselbe wie Aufgabe 1/],
    ],
    [
        `#teilung/ueben?aufgaben=${many(MAX_TASKS + 3, (n) => `${n + 10}:3`)}`,
        1,
        Array.from({ length: MAX_TASKS }, (_, n) => `${n + 10} 3`),
        [/^Mehr als 12 Aufgaben: Nicht gestellt werden Aufgabe 13 \(„22:3“\), Aufgabe 14 .*15/],
    ],
    [
        "#teilung/ueben?aufgaben=1:2&aufgaben=3:4&stufe=2&stufe=3&x=1&utm_source=a",
        2,
        ["1 2"],
        [/^„aufgaben“ steht mehrmals/, /^„stufe“ steht mehrmals/],
    ],
    ["#teilung/ueben?stufe=2&anzahl=8", 2, null, []],
    ["#teilung/ueben?stufe=3", 3, null, []],
    ["#teilung/ueben", null, null, []],
    ["#teilung/ueben?stufe=4&anzahl=13", null, null, [/^Stufe „4“: Es gibt/, /^Anzahl „13“: Es/]],
    ["#teilung/ueben?stufe=%201&anzahl=0x5", null, null, [/^Stufe „ 1“/, /^Anzahl „0x5“/]],
    [`#teilung/ueben?aufgaben=${"1".repeat(2000)}:1`, null, null, [/^Die Adresse ist zu lang/]],
];

test("links of series: the tasks they set and the problems they name", () => {
    for (const [hash, level, entries, problems] of CASES) {
        const got = seriesFromAddress(hash);
        const where = hash.slice(0, 80);
        assert.equal(got.level, level, where);
        assert.deepEqual(got.tasks?.map((task) => task.entries.join(" ")) ?? null, entries, where);
        assert.equal(got.problems.length, problems.length, `${where}: ${got.problems}`);
        got.problems.forEach((problem, index) => assert.match(problem, problems[index], where));
        assert.equal(got.count, entries?.length ?? (/anzahl=8/.test(hash) ? 8 : 5), where);
    }
    const [division] = seriesFromAddress("#teilung/ueben?aufgaben=17:5").tasks;
    assert.equal(division.text, "Teile 17 durch 5.");
    const rectangle = seriesFromAddress("#rechteck/ueben?stufe=3&aufgaben=2.5:4.25").tasks[0];
    assert.deepEqual(rectangle.asks, ["area", "perimeter", "diagonal"]);
    assert.deepEqual(rectangle.decimals, { area: 3, perimeter: 1, diagonal: 2 });
});

test("the address of any series of every exercise and level reads back to its tasks", () => {
    const random = seeded(3);
    for (const [exercise, levels] of Object.entries(LEVELS)) {
        for (const { level } of levels) {
            for (let count = 0; count < 500; count += 1) {
                const tasks = series(exercise, level, 1 + Math.floor(random() * MAX_TASKS), random);
                const address = seriesAddress(exercise, level, tasks);
                const read = seriesFromAddress(address);
                assert.deepEqual(read.problems, [], address);
                assert.equal(read.exercise, exercise);
                assert.deepEqual(read.tasks, tasks, address);
            }
        }
    }
});

// What the programs take whole as the entries of a task of each exercise.
const PARTIAL = /^([+ ]\d+|\d+([.,]\d|cm|kg))$/;
const wholeNumber = (entry) => /^-?\d+$/.test(entry) && Math.abs(entry + 0.5) < 2 ** 31;
const TAKEN = {
    rechteck: (entries) =>
        entries.every((e) => /^\d+(\.\d{1,2})?$/.test(e) && e > 0 && e <= 100),
    teilung: (entries) => entries.every(wholeNumber) && Number(entries[1]) !== 0,
    wechsel: (entries, level) =>
        entries.every((e) => wholeNumber(e) || (level === 3 && PARTIAL.test(e))),
};

const HOSTILE = [
    "<script>globalThis.ran=1</script>",
    "%3Cscript%3EglobalThis.ran%3D1%3C%2Fscript%3E",
    "%3Cimg%20src%3Dx%20onerror%3DglobalThis.ran%3D1%3E",
    "<img src=x onerror=globalThis.ran=1>",
    "\u202e12\u0000\n3",
    "%E2%80%AE%00%0A",
    "x".repeat(1900),
];

// Problems are short lines of text: a piece of what the address holds in them only cut short,
// with no control character and no sign that moves text.
function assertPlain(problems, where) {
    for (const problem of problems) {
        assert.equal(typeof problem, "string", where);
        assert.ok(problem.length <= 220, `${where}: ${problem.length}`);
        assert.doesNotMatch(problem, /[\p{Cc}\p{Cf}]/u, where);
    }
}

test("any text: tasks the programs take whole, problems of plain and short text", () => {
    const random = seeded(5);
    const signs = ["1", "0", "-", ".", ",", ":", "&", "=", "%", "%3A", "%2C", "+", " ", "e", "x"];
    const names = ["aufgaben=", "stufe=", "anzahl=", "stufe=3&", "?", "#"];
    const texts = [...HOSTILE];
    for (let count = 0; count < 3000; count += 1) {
        const length = Math.floor(random() * 60);
        const pick = (list) => list[Math.floor(random() * list.length)];
        texts.push(Array.from({ length }, () => pick(random() < 0.1 ? names : signs)).join(""));
    }
    for (const exercise of Object.keys(LEVELS)) {
        for (const text of texts) {
            const hashes = [`#${exercise}/ueben?aufgaben=${text}`, `#${exercise}/ueben?${text}`];
            for (const hash of hashes) {
                const got = seriesFromAddress(hash);
                assertPlain(got.problems, hash);
                assert.ok((got.tasks?.length ?? 1) <= MAX_TASKS && got.tasks?.length !== 0, hash);
                for (const task of got.tasks ?? []) {
                    assert.ok(TAKEN[exercise](task.entries, got.level), `${hash}: ${task.entries}`);
                }
            }
        }
    }
    const markup = seriesFromAddress(`#wechsel/ueben?aufgaben=${HOSTILE[2]}:1,${HOSTILE[0]}:2`);
    assert.equal(markup.tasks, null);
    assert.match(markup.problems[0], /^Aufgabe 1 \(„<img src=x onerror=globalThis\.…“\): „<img/);
    assert.match(markup.problems[1], /^Aufgabe 2 \(„<script>globalThis\.ran=1<\/scri…“\)/);
    const long = seriesFromAddress(`#teilung/ueben?aufgaben=${"x".repeat(10000)}:1`);
    assert.deepEqual(long, { ...long, exercise: "teilung", tasks: null, level: null });
    assert.equal(long.problems.length, 1);
    assert.ok(long.problems[0].length < 100);
});
