// The worksheet of a series (#NAME/arbeitsblatt?…), to print for a class: on its first sheet the
// tasks, each with a box for every answer and, for a rectangle, its outline, and the QR code of
// the series' practice address for a check at home; on its second the answers, which are the
// numbers the program writes when the page's console, hidden, runs it with each task's entries.
import { make, shownWithStyle } from "../aids/page_elements.js";
import { CLOSING, fieldValue, runResult } from "../aids/result_reader.js";
import { runWith } from "../console/console_run.js";
import { seriesAddress, seriesFromAddress } from "../practice/series_address.js";
import { FIELDS, places, series } from "../practice/tasks.js";
import { codeDrawing } from "./address_code.js";

const TITLES = {
    rechteck: "Rechteck: Fläche und Umfang",
    teilung: "Teilung mit Rest",
    wechsel: "Zahlen tauschen",
};
const CHECK_AT_HOME = "Zum Nachprüfen zu Hause: QR-Code scannen";

const decimalComma = (number) => String(number).replace(".", ",");

// The rectangle's outline to scale within 100 by 70, its sides named by the entries; none where
// an entry is no length.
function outline([length, width]) {
    const [a, b] = [length, width].map(Number);
    if (!(a > 0 && b > 0 && Number.isFinite(a * b))) {
        return "";
    }
    const scale = Math.min(100 / a, 70 / b);
    const [w, h] = [a * scale, b * scale].map((side) => Math.max(side, 1));
    return make(
        "svg:svg",
        { class: "worksheet-outline", viewBox: "-2 -2 170 96", "aria-hidden": "true" },
        make("svg:rect", { width: w, height: h, fill: "none", stroke: "currentColor" }),
        make("svg:text", { x: w / 2, y: h + 20, "text-anchor": "middle" }, decimalComma(length)),
        make("svg:text", { x: w + 6, y: h / 2 + 6 }, decimalComma(width)),
    );
}

function answerBox(task, ask) {
    const decimals = task.decimals?.[ask];
    return make(
        "p",
        { class: "worksheet-box" },
        make("span", {}, FIELDS[ask]),
        make("span", { class: "worksheet-blank" }),
        decimals ? make("small", {}, `auf ${places(decimals)} nach dem Komma`) : "",
    );
}

function taskItem(task) {
    const drawn = task.exercise === "rechteck" ? outline(task.entries) : "";
    const row = make("div", {}, make("p", {}, task.text), drawn);
    row.append(...task.asks.map((ask) => answerBox(task, ask)));
    return make("li", { "data-entries": task.entries.join("\n") }, row);
}

// The program's value of an answer field: wechsel's are those of the sentence after the exchange.
// A task's answers from the program's lines, and the lines of its result as it wrote them.
function answerContent(exercise, task, lines) {
    const result = runResult(exercise, lines);
    const written = lines.filter(
        (line) => line.trim() && !line.startsWith("Eingabe") && !line.startsWith(CLOSING),
    );
    const answers = !result
        ? "Das Programm hat keine Lösung geschrieben."
        : result.refusal
          ? "Das Programm rechnet diese Aufgabe nicht."
          : task.asks
                .map((ask) => `${FIELDS[ask]}: ${decimalComma(fieldValue(result, ask))}`)
                .join(", ");
    return [
        make("p", {}, answers),
        make("p", { class: "worksheet-program" }, ...written.map((line) => make("span", {}, line))),
    ];
}

// The sheet's region, for the page to place in place of the console: terminal is the console (see
// console_run.js), which stays hidden while it runs the tasks.
export function worksheetView(exercise, lesson, terminal) {
    terminal.show(false);
    const { level: asked, tasks: named, count, problems } = seriesFromAddress(location.hash);
    const level = asked ?? 1;
    const tasks = named ?? series(exercise, level, count);
    const practice = seriesAddress(exercise, level, tasks);
    if (!named) {
        history.replaceState(null, "", practice.replace("/ueben", "/arbeitsblatt"));
    }
    const region = make("section", { id: "worksheet", "aria-labelledby": "worksheet-title" });
    shownWithStyle(region, new URL("./worksheet.css", import.meta.url));
    const print = make("button", { type: "button", id: "worksheet-print" }, "Drucken");
    print.disabled = true;
    print.addEventListener("click", () => window.print());
    const status = make("p", { role: "status" }, "Die Lösungen werden gerechnet …");
    const found = problems.map((problem) => make("li", {}, problem));
    const tools = make("div", { class: "worksheet-tools" }, print, status);
    if (found.length > 0) {
        tools.append(make("ul", { class: "worksheet-problems" }, ...found));
    }
    const title = tasks[0]?.asks.includes("diagonal")
        ? "Rechteck: Fläche, Umfang und Diagonale"
        : TITLES[exercise];
    const code = codeDrawing(new URL(practice, location.href).href);
    code.classList.add("worksheet-qr");
    const head = make(
        "div",
        { class: "worksheet-head" },
        make("h3", { id: "worksheet-title" }, title),
        make("p", { class: "worksheet-who" }, "Name: ", make("span"), " Datum: ", make("span")),
        make("p", { class: "worksheet-check" }, CHECK_AT_HOME),
        code,
    );
    const list = make("ol", {}, ...tasks.map(taskItem));
    const sheet = make("div", { class: "worksheet-tasks" }, head, list);
    const solutions = make("ol", {}, ...tasks.map(() => make("li")));
    const answers = make("div", { class: "worksheet-answers" }, make("h3", {}, "Lösungen"));
    answers.append(solutions);
    region.append(tools, sheet, answers);
    solve(exercise, tasks, terminal, region, solutions).then(() => {
        print.disabled = false;
        status.textContent = "Die Lösungen stehen auf der zweiten Seite.";
        region.dataset.solved = "";
    });
    return region;
}

async function solve(exercise, tasks, terminal, region, solutions) {
    for (const [index, task] of tasks.entries()) {
        const { lines } = await runWith(terminal, task.entries);
        if (!region.isConnected) {
            return new Promise(() => {});
        }
        solutions.children[index].append(...answerContent(exercise, task, lines));
    }
}
