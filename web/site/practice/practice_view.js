// The practice mode's view ("Üben"): a level chosen, then a series of tasks, each answered in
// fields and checked by running the exercise's program in the page's console with the task's
// entries; the program's numbers, read from the console's lines, judge the answers. A wrong first
// try gets the hint of its typical mistake and a second try; until a task is decided the console
// stays hidden, so that its answer cannot be read off the screen, and then it shows the program's
// dialogue and the picture of its result. The end of a series counts the tasks right. Only the
// level is stored; the lesson of a learning platform is told of each task and of the series. A
// teacher's link may give the series (series_address.js): its tasks, or a level to start at once,
// and what of it does not hold is listed above the tasks.
import { make, shownWithStyle } from "../aids/page_elements.js";
import { fieldValue, runResult } from "../aids/result_reader.js";
import { store, stored } from "../aids/stored_setting.js";
import { runWith } from "../console/console_run.js";
import { judge } from "./judging.js";
import { seriesFromAddress } from "./series_address.js";
import { FIELDS, LEVELS, places, series } from "./tasks.js";

const STORED_LEVEL = "rechenuebungen-stufe";
const TRIES = 2;

function button(id, text, action) {
    const made = make("button", { type: "button", id }, text);
    made.addEventListener("click", action);
    return made;
}

// ✓ or ✗ with its words: the sign has a name of its own for a screen reader, and the colour
// (practice.css) only repeats what both say.
function verdictLine(right, words) {
    const sign = make("span", { class: "practice-sign", role: "img" }, right ? "✓" : "✗");
    sign.setAttribute("aria-label", right ? "Häkchen" : "Kreuz");
    return make("span", { class: right ? "practice-right" : "practice-wrong" }, sign, " ", words);
}

// The lesson told of something, where the platform's record has the function: a refusal or a
// throw changes nothing for the learner.
function tell(lesson, name, ...values) {
    lesson.then((record) => record?.[name]?.(...values)).catch(() => {});
}

// The program's value of an answer field: wechsel's are those of the sentence after the exchange.
// The program's result sentences: the lines after those of the prompts, before the closing one.
const resultSentences = (lines, entries) =>
    lines.slice(entries.length, -1).filter((line) => line.trim());

// A field's note when its text is not judged.
function fieldNote(verdict, decimals) {
    if (verdict === "nan") {
        return "Hier steht keine Zahl.";
    }
    if (verdict === "decimals") {
        return `Bitte mit mindestens ${places(decimals)} nach dem Komma.`;
    }
    return verdict === "wrong" || verdict === "empty" ? "Noch nicht richtig." : "";
}

// What the page's address gives of a series: a line where its tasks are set, and its problems,
// each as text.
function addressNote(problems, given) {
    const note = make("div", { id: "practice-link" });
    if (given) {
        note.append(make("p", {}, "Aufgaben von deiner Lehrkraft"));
    }
    if (problems.length) {
        const list = make("ul", { id: "practice-problems" });
        list.append(...problems.map((problem) => make("li", {}, problem)));
        note.append(make("p", {}, "Nicht alles im Link gilt:"), list);
    }
    return note.childElementCount && note;
}

// The view's region, for the page to place: terminal is the console (see console_run.js), lesson
// the promise of the platform's record or of null.
export function practiceView(exercise, lesson, terminal) {
    const region = make("section", { id: "practice", "aria-labelledby": "practice-title" });
    const title = make("h3", { id: "practice-title", tabindex: "-1" });
    const body = make("div");
    region.append(title, body);
    const styled = shownWithStyle(region, new URL("./practice.css", import.meta.url));
    let level = stored(STORED_LEVEL) ?? "1";
    let outcomes = [];
    const linked = seriesFromAddress(location.hash);
    const ours = linked.exercise === exercise;
    let given = ours ? linked.tasks : null;
    const fromLink = ours && addressNote(linked.problems, given);
    if (fromLink) {
        title.after(fromLink);
    }

    function screen(heading, ...content) {
        title.textContent = heading;
        body.replaceChildren(...content);
    }

    function chooseLevel() {
        terminal.show(false);
        const form = make("form", { class: "practice-levels" });
        const legend = make("legend", {}, "Wie schwer sollen die Aufgaben sein?");
        const choices = make("fieldset", {}, legend);
        for (const { level: value, title: name, description } of LEVELS[exercise]) {
            const radio = make("input", { type: "radio", name: "stufe", value });
            radio.checked = String(value) === level;
            const words = make("span", {}, make("strong", {}, name), " ", description);
            choices.append(make("label", {}, radio, words));
        }
        form.append(choices, make("button", { id: "practice-start" }, "Aufgaben starten"));
        form.addEventListener("submit", (event) => {
            event.preventDefault();
            level = new FormData(form).get("stufe") ?? level;
            store(STORED_LEVEL, level);
            start();
        });
        screen("Üben: Stufe wählen", form);
        return form;
    }

    function start() {
        outcomes = [];
        showTask(given ?? series(exercise, Number(level), ours ? linked.count : 5), 0);
    }

    function showTask(tasks, index) {
        terminal.show(false);
        const task = tasks[index];
        const view = taskView(task, (outcome) => {
            outcomes.push(outcome);
            const last = index + 1 === tasks.length;
            if (last) {
                const right = outcomes.filter((each) => each.right).length;
                tell(lesson, "seriesEnded", right, tasks.length);
            }
            return last
                ? button("practice-next", "Zur Auswertung", showSummary)
                : button("practice-next", "Nächste Aufgabe", () => showTask(tasks, index + 1));
        });
        screen(`Aufgabe ${index + 1} von ${tasks.length}`, ...view);
        // A series the address sets begins as the view is made, before the page has placed it and
        // before its style is in.
        styled.then(() => body.querySelector("input")?.focus());
    }

    // A task's text, its fields and its check; decided(outcome) gives the button that goes on.
    function taskView(task, decided) {
        const shownAt = performance.now();
        let tries = 0;
        const text = make("p", { id: "practice-task", "data-entries": task.entries.join("\n") });
        text.textContent = task.text;
        const form = make("form", { class: "practice-answers", autocomplete: "off" });
        const fields = task.asks.map((ask) => answerField(task, ask, form));
        const check = make("button", { id: "practice-check" }, "Prüfen");
        form.append(check);
        const verdict = make("div", { id: "practice-verdict", tabindex: "-1", role: "status" });
        let busy = false;
        form.addEventListener("submit", async (event) => {
            event.preventDefault();
            if (busy) {
                return;
            }
            busy = true;
            const answers = Object.fromEntries(
                fields.map((field) => [field.dataset.answer, field.value]),
            );
            const { lines } = await runWith(terminal, task.entries);
            busy = false;
            const result = runResult(exercise, lines);
            if (!region.isConnected) {
                return;
            }
            if (!result || result.refusal) {
                verdict.replaceChildren("Das Programm hat diese Aufgabe nicht gerechnet.");
                showVerdict(verdict);
                return;
            }
            const judged = judge(task, answers, result);
            markFields(task, fields, judged);
            if (judged.unjudged) {
                fields.find((field) => field.getAttribute("aria-invalid") === "true")?.focus();
                return;
            }
            tries += 1;
            const done = judged.right || tries === TRIES;
            verdict.replaceChildren(...verdictContent(task, judged, lines, done));
            verdict.querySelector("#practice-retry")?.addEventListener("click", () => retry(fields));
            if (!done) {
                showVerdict(verdict);
                return;
            }
            fields.forEach((field) => {
                field.readOnly = true;
            });
            check.hidden = true;
            const outcome = { task, answers, right: judged.right };
            record(task, answers, result, judged.right, performance.now() - shownAt);
            const next = decided(outcome);
            verdict.after(next);
            terminal.show(true);
            showVerdict(verdict, document.getElementById("console"));
        });
        return [text, form, verdict];
    }

    // The verdict focused and in view, from its top where the window cannot hold it and the last
    // box too, and as much as the window holds of what follows it, up to that box's end. One
    // scroll, in the next frame: Firefox leaves a box partly in view where it is when it takes the
    // focus, and has been seen to scroll the page back a little after the task that scrolled it.
    function showVerdict(verdict, last = verdict) {
        verdict.focus({ preventScroll: true });
        requestAnimationFrame(() => {
            const margin = parseFloat(getComputedStyle(verdict).scrollMarginTop);
            const top = verdict.getBoundingClientRect().top - margin;
            const bottom = last.getBoundingClientRect().bottom + margin - innerHeight;
            if (top < 0 || bottom > 0) {
                scrollBy(0, Math.min(top, bottom));
            }
        });
    }

    function answerField(task, ask, form) {
        const id = `practice-${ask}`;
        const decimals = task.decimals?.[ask];
        const label = make("label", { for: id }, FIELDS[ask]);
        const field = make("input", {
            id,
            type: "text",
            inputmode: "decimal",
            autocomplete: "off",
            spellcheck: "false",
            "data-answer": ask,
            "aria-describedby": `${id}-note`,
        });
        const note = make("span", { id: `${id}-note`, class: "practice-note" });
        const asked = decimals
            ? make("span", { class: "practice-asked" }, `auf ${places(decimals)} nach dem Komma`)
            : "";
        if (asked) {
            asked.id = `${id}-asked`;
            field.dataset.decimals = decimals;
            field.setAttribute("aria-describedby", `${id}-asked ${id}-note`);
        }
        form.append(make("p", { class: "practice-field" }, label, asked, field, note));
        return field;
    }

    // The second try begins in the first field not right, its text ready to be typed over.
    function retry(fields) {
        const field = fields.find((each) => each.getAttribute("aria-invalid") === "true");
        (field ?? fields[0]).select();
        (field ?? fields[0]).focus();
    }

    function markFields(task, fields, judged) {
        for (const field of fields) {
            const { verdict } = judged.fields[field.dataset.answer];
            const note = fieldNote(verdict, task.decimals?.[field.dataset.answer]);
            field.setAttribute("aria-invalid", String(Boolean(note)));
            document.getElementById(`${field.id}-note`).textContent = note;
        }
    }

    // The verdict in words and sign; after a wrong first try the hints of the typical mistakes,
    // after a wrong second one the program's own result sentences.
    function verdictContent(task, judged, lines, done) {
        if (judged.right) {
            return [make("p", {}, verdictLine(true, "Richtig"))];
        }
        const content = [make("p", {}, verdictLine(false, "Noch nicht richtig"))];
        if (!done) {
            const hints = Object.values(judged.fields)
                .map(({ hint }) => hint)
                .filter(Boolean);
            for (const hint of new Set(hints)) {
                content.push(make("p", { class: "practice-hint" }, hint));
            }
            content.push(
                make("p", {}, "Ändere deine Antwort und prüfe noch einmal."),
                make("button", { type: "button", id: "practice-retry" }, "Antwort ändern"),
            );
            return content;
        }
        const sentences = resultSentences(lines, task.entries).map((line) => make("div", {}, line));
        content.push(
            make("p", {}, "So rechnet das Programm:"),
            make("div", { class: "practice-program" }, ...sentences),
        );
        return content;
    }

    function record(task, answers, result, correct, latencyMs) {
        tell(lesson, "task", {
            id: `${exercise}-${task.level}-${task.entries.join("-")}`.replace(/\s/g, ""),
            response: task.asks.map((ask) => answers[ask].trim()).join(";"),
            pattern: task.asks.map((ask) => fieldValue(result, ask)).join(";"),
            correct,
            latencyMs: Math.round(latencyMs),
        });
    }

    function showSummary() {
        terminal.show(false);
        const right = outcomes.filter((outcome) => outcome.right).length;
        const count = make("div", { id: "practice-summary" });
        count.append(
            make("p", {}, make("strong", {}, `${right} von ${outcomes.length} Aufgaben richtig`)),
            make("ol", {}, ...outcomes.map(summaryLine)),
        );
        const again = button("practice-again", given ? "Noch einmal" : "Neue Aufgaben", start);
        const other = button("practice-level", "Andere Stufe", () => {
            given = null;
            fromLink?.remove();
            chooseLevel().querySelector(":checked")?.focus();
        });
        screen("Auswertung", count, make("p", { class: "practice-buttons" }, again, " ", other));
        title.focus();
    }

    function summaryLine({ task, answers, right }) {
        const answer = task.asks
            .map((ask) => `${FIELDS[ask]} ${answers[ask].trim() || "(leer)"}`)
            .join(", ");
        const words = verdictLine(right, right ? "richtig" : "nicht richtig");
        return make("li", {}, `${task.text} Deine Antwort: ${answer}. `, words);
    }

    if (given || (ours && linked.level)) {
        level = String(linked.level);
        start();
    } else {
        chooseLevel();
    }
    return region;
}
