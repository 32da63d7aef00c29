// The judging of the learner's answers against the numbers the program wrote. Numbers are compared
// in decimal, as whole numbers of units of their last decimal, so that the program's 3.60555 to 2
// decimals is 3.61 as rounded on paper, and never by binary floating point.
import { fieldValue } from "../aids/result_reader.js";
import { MISTAKES } from "./mistakes.js";

// An answer: a sign, digits with a decimal comma or point, spaces around.
const ANSWER = /^([+-]?)(\d*)(?:[.,](\d*))?$/;

export function readAnswer(text) {
    const typed = text.trim().replace("−", "-");
    const [, sign, whole, fraction = ""] = typed.match(ANSWER) ?? [];
    if (typed === "") {
        return { kind: "empty" };
    }
    if (!whole && !fraction) {
        return { kind: "nan" };
    }
    const negative = sign === "-" ? "-" : "";
    return {
        kind: "number",
        digits: `${negative}${whole}${fraction}`,
        decimals: fraction.length,
        value: Number(`${negative}${whole || 0}.${fraction}0`),
    };
}

// The program's number, as printf's %g or %d wrote it ("-3", "3.60555", "1e+06", "1.5e-05"), in
// units of its last decimal.
function written(text) {
    const [, mantissa, exponent = 0] = text.match(/^([^e]*)(?:e(.*))?$/);
    const [whole, fraction = ""] = mantissa.split(".");
    const scale = fraction.length - Number(exponent);
    const units = BigInt(whole + fraction);
    return scale < 0 ? { units: units * 10n ** BigInt(-scale), scale: 0 } : { units, scale };
}

// The number to the given decimals, in units of the last one: rounded half up, or cut off.
function toDecimals({ units, scale }, decimals, cut) {
    if (decimals >= scale) {
        return units * 10n ** BigInt(decimals - scale);
    }
    const unit = 10n ** BigInt(scale - decimals);
    const amount = units < 0n ? -units : units;
    const kept = (amount + (cut ? 0n : unit / 2n)) / unit;
    return units < 0n ? -kept : kept;
}

// An answer with fewer decimals than asked is "decimals" where it is the program's number rounded
// or cut off there, so far right. No more are asked than the program wrote: none of a whole value.
function verdict(task, field, answer, text) {
    if (answer.kind !== "number") {
        return answer.kind;
    }
    const number = written(text);
    const asked = Math.min(task.decimals?.[field] ?? Infinity, number.scale);
    const typed = BigInt(answer.digits);
    const few = answer.decimals < asked;
    if (typed === toDecimals(number, answer.decimals)) {
        return few ? "decimals" : "right";
    }
    return few && typed === toDecimals(number, answer.decimals, true) ? "decimals" : "wrong";
}

function hintFor(task, field, answer, result, values) {
    const row = MISTAKES.find(
        (mistake) =>
            mistake.exercise === task.exercise &&
            mistake.field === field &&
            mistake.matches(answer.value, result, task, values),
    );
    if (!row) {
        return null;
    }
    return typeof row.hint === "function" ? row.hint(result, task) : row.hint;
}

export function judge(task, answers, result) {
    const read = task.asks.map((field) => [field, readAnswer(answers[field] ?? "")]);
    const values = Object.fromEntries(read.map(([field, answer]) => [field, answer.value]));
    const fields = {};
    for (const [field, answer] of read) {
        const decided = verdict(task, field, answer, fieldValue(result, field));
        const hint = decided === "wrong" ? hintFor(task, field, answer, result, values) : null;
        fields[field] = { verdict: decided, hint };
    }
    const verdicts = Object.values(fields).map((field) => field.verdict);
    return {
        fields,
        right: verdicts.every((decided) => decided === "right"),
        unjudged: verdicts.some((decided) => decided === "nan" || decided === "decimals"),
    };
}
