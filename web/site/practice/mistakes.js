// The typical mistakes of the practice mode and their hints, one row each: the exercise and the
// answer field, the mistake's name for the teacher, the hint for the learner (a text, or made of
// the program's result and the task), and when an answer is that mistake. `matches` gets the
// answer's value, the program's numbers as texts, the task, and the values of all the task's
// answers. Judging gives the hint of the first row that matches a wrong answer.

// rechteck's numbers are printf's %g, 6 significant digits: equal at that precision.
const near = (value, expected) => Math.abs(value - expected) <= Math.abs(expected) * 5e-6;
const sides = (task) => task.entries.map(Number);
const halfPerimeter = (result) => Number(result.perimeter) / 2;

// teilung's numbers, their amounts, and how a hint speaks of them where there is a minus.
const division = (result) => {
    const names = ["dividend", "divisor", "quotient", "remainder"];
    return Object.fromEntries(names.map((name) => [name, Number(result[name])]));
};
const amounts = (result) => {
    const { dividend, divisor, quotient } = division(result);
    const negative = dividend < 0 || divisor < 0;
    return {
        dividend: Math.abs(dividend),
        divisor: Math.abs(divisor),
        quotient: Math.abs(quotient),
        prefix: negative ? "Ohne Minuszeichen gerechnet: " : "",
    };
};
const sameSign = (value, quotient) => value * quotient >= 0;

// wechsel's entries: the number a learner reads in one, and what follows the number the program
// reads at its start.
const typedNumber = (entry) => Number(entry.replace(",", "."));
const leftOver = (entry) => entry.replace(/^\s*[+-]?\d+/, "");

const AROUND =
    "Der Umfang geht einmal ganz um das Rechteck herum: zweimal die Länge und zweimal die Breite.";
const MINUS = "Das Minuszeichen gehört zur Zahl und wandert mit ihr auf den anderen Platz.";
const WHOLE_NUMBERS =
    "Das Programm liest nur ganze Zahlen: Beim Punkt oder Komma hört die Zahl auf.";

export const MISTAKES = [
    {
        exercise: "rechteck",
        field: "area",
        name: "Fläche und Umfang vertauscht",
        hint: "Das ist der Umfang. Die Fläche ist Länge mal Breite.",
        matches: (value, result) => near(value, Number(result.perimeter)),
    },
    {
        exercise: "rechteck",
        field: "area",
        name: "Fläche als Länge + Breite",
        hint: "Für die Fläche wird nicht addiert: Sie ist Länge mal Breite.",
        matches: (value, result) => near(value, halfPerimeter(result)),
    },
    {
        exercise: "rechteck",
        field: "perimeter",
        name: "Umfang und Fläche vertauscht",
        hint: `Das ist die Fläche. ${AROUND}`,
        matches: (value, result) => near(value, Number(result.area)),
    },
    {
        exercise: "rechteck",
        field: "perimeter",
        name: "Umfang als Länge + Breite",
        hint: `Das ist erst der halbe Weg. ${AROUND}`,
        matches: (value, result) => near(value, halfPerimeter(result)),
    },
    {
        exercise: "rechteck",
        field: "perimeter",
        name: "Umfang als 2 · Länge + Breite oder Länge + 2 · Breite",
        hint: "Fast! Eine Seite fehlt noch: Das Rechteck hat zwei Längen und zwei Breiten.",
        matches: (value, result, task) =>
            sides(task).some((side) => near(value, halfPerimeter(result) + side)),
    },
    {
        exercise: "rechteck",
        field: "diagonal",
        name: "Diagonale als Länge + Breite",
        hint: "Quer durch das Rechteck ist der Weg kürzer als außen herum über Länge und Breite.",
        matches: (value, result) => near(value, halfPerimeter(result)),
    },
    {
        exercise: "rechteck",
        field: "diagonal",
        name: "Wurzel vergessen: Länge · Länge + Breite · Breite",
        hint: "Länge · Länge + Breite · Breite ist richtig. Jetzt fehlt noch die Wurzel daraus.",
        matches: (value, result, task) => {
            const [length, width] = sides(task);
            return near(value, length * length + width * width);
        },
    },
    {
        exercise: "teilung",
        field: "quotient",
        name: "Wie oft und Rest vertauscht",
        hint: "Vertauscht: Zuerst kommt, wie oft die Zahl hineinpasst, dann der Rest.",
        matches: (value, result, task, values) => {
            const { quotient, remainder } = division(result);
            return quotient !== remainder && value === remainder && values.remainder === quotient;
        },
    },
    {
        exercise: "teilung",
        field: "remainder",
        name: "Rest und wie oft vertauscht",
        hint: "Vertauscht: Zuerst kommt, wie oft die Zahl hineinpasst, dann der Rest.",
        matches: (value, result, task, values) => {
            const { quotient, remainder } = division(result);
            return quotient !== remainder && value === quotient && values.quotient === remainder;
        },
    },
    {
        exercise: "teilung",
        field: "quotient",
        name: "Ergebnis als Kommazahl",
        hint: (result) => {
            const { dividend, divisor, prefix } = amounts(result);
            const whole = `Gesucht ist, wie oft ${divisor} ganz in ${dividend} passt.`;
            return `${prefix}${whole} Was übrig bleibt, ist der Rest.`;
        },
        matches: (value, result) =>
            !Number.isInteger(value) && Math.trunc(value) === division(result).quotient,
    },
    {
        exercise: "teilung",
        field: "quotient",
        name: "Wie oft: eins zu wenig",
        hint: (result) => {
            const { dividend, divisor, quotient, prefix } = amounts(result);
            const product = quotient * divisor;
            return `${prefix}${quotient} · ${divisor} = ${product}, das passt noch in ${dividend}.`;
        },
        matches: (value, result) => {
            const { quotient } = division(result);
            return Math.abs(value) === Math.abs(quotient) - 1 && sameSign(value, quotient);
        },
    },
    {
        exercise: "teilung",
        field: "quotient",
        name: "Wie oft: eins zu viel",
        hint: (result) => {
            const { dividend, divisor, quotient, prefix } = amounts(result);
            const [more, product] = [quotient + 1, (quotient + 1) * divisor];
            return `${prefix}${more} · ${divisor} = ${product} ist schon mehr als ${dividend}.`;
        },
        matches: (value, result) => {
            const { quotient } = division(result);
            return Math.abs(value) === Math.abs(quotient) + 1 && sameSign(value, quotient);
        },
    },
    {
        exercise: "teilung",
        field: "quotient",
        name: "Wie oft mit dem falschen Vorzeichen",
        hint: "Minus geteilt durch Plus gibt Minus, Minus geteilt durch Minus gibt Plus.",
        matches: (value, result) => value !== 0 && value === -division(result).quotient,
    },
    {
        exercise: "teilung",
        field: "remainder",
        name: "Rest nicht kleiner als der Teiler",
        hint: (result) => {
            const { divisor, prefix } = amounts(result);
            const rest = prefix ? "Ohne Minuszeichen muss der Rest" : "Der Rest muss";
            return `${rest} kleiner als ${divisor} sein, sonst passt ${divisor} noch einmal rein.`;
        },
        matches: (value, result) => Math.abs(value) >= Math.abs(division(result).divisor),
    },
    {
        exercise: "teilung",
        field: "remainder",
        name: "Rest mit dem falschen Vorzeichen (oder wie beim Abrunden)",
        hint: (result) =>
            `Der Rest hat das Vorzeichen der Zahl, die geteilt wird (hier ${result.dividend}).`,
        matches: (value, result) => {
            const { divisor, remainder } = division(result);
            return remainder !== 0 && (value === -remainder || value === remainder + divisor);
        },
    },
    {
        exercise: "wechsel",
        field: "first",
        name: "Nicht getauscht",
        hint: "Nach dem Tausch hat jede Zahl den Platz der anderen.",
        matches: (value, { before, after }) =>
            before[0] !== after[0] && value === Number(before[0]),
    },
    {
        exercise: "wechsel",
        field: "second",
        name: "Nicht getauscht",
        hint: "Nach dem Tausch hat jede Zahl den Platz der anderen.",
        matches: (value, { before, after }) =>
            before[1] !== after[1] && value === Number(before[1]),
    },
    {
        exercise: "wechsel",
        field: "first",
        name: "2. Eingabe gelesen, obwohl das Lesen schon an der 1. gescheitert ist",
        hint: (result, { entries }) =>
            `Nach „${entries[0]}“ bleibt „${leftOver(entries[0])}“ übrig. Dort findet das ` +
            "Programm keine Zahl: Die 2. Zahl wird 0, und es liest nichts mehr.",
        matches: (value, { after }, { entries }) =>
            after[0] === "0" && value !== 0 && value === parseInt(entries[1], 10),
    },
    {
        exercise: "wechsel",
        field: "first",
        name: "Eingabe ganz genommen, obwohl das Programm nur einen Teil liest",
        hint: WHOLE_NUMBERS,
        matches: (value, { after }, { entries }) =>
            value !== Number(after[0]) && value === typedNumber(entries[1]),
    },
    {
        exercise: "wechsel",
        field: "second",
        name: "Eingabe ganz genommen, obwohl das Programm nur einen Teil liest",
        hint: WHOLE_NUMBERS,
        matches: (value, { after }, { entries }) =>
            value !== Number(after[1]) && value === typedNumber(entries[0]),
    },
    {
        exercise: "wechsel",
        field: "first",
        name: "Minuszeichen vergessen oder dazuerfunden",
        hint: MINUS,
        matches: (value, { after }) => value !== 0 && value === -Number(after[0]),
    },
    {
        exercise: "wechsel",
        field: "second",
        name: "Minuszeichen vergessen oder dazuerfunden",
        hint: MINUS,
        matches: (value, { after }) => value !== 0 && value === -Number(after[1]),
    },
];
