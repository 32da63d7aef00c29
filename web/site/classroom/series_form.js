// "Aufgaben für die Klasse": the teacher's form of a series of tasks, drawn at a level and changed
// at will; each task is checked by the rules of the series' address, and an entry that is none is
// named at its field. The link holds the valid tasks only, to copy, to show as a QR code, to open
// for practice or as a worksheet. Loaded when asked for, with a style sheet of its own; the dialog
// keeps what was composed until the page is left.
import { make, styleSheet } from "../aids/page_elements.js";
import { LEVELS, series } from "../practice/tasks.js";
import { MAX_TASKS, seriesAddress, seriesFromAddress } from "../practice/series_address.js";

// The entries' names, as each program asks for them.
const ENTRIES = {
    rechteck: ["Länge", "Breite"],
    teilung: ["Zahl", "geteilt durch"],
    wechsel: ["1. Zahl", "2. Zahl"],
};
const COUNT = 5;

const button = (attributes, text, action) => {
    const made = make("button", { type: "button", ...attributes }, text);
    made.addEventListener("click", action);
    return made;
};

const hidden = (text) => make("span", { class: "series-hidden" }, text);

// The series of the address of these tasks, each made as the practice mode makes it.
const read = (exercise, level, tasks) => seriesFromAddress(seriesAddress(exercise, level, tasks));

// A problem of the address in words, without the number its task has there, capitalised.
function reason(problem) {
    const words = problem.replace(/^Aufgabe \d+ \(„.*?“\)(: | ist )/s, "");
    return words[0].toUpperCase() + words.slice(1);
}

// The task of the entries after the tasks before it, or the address's problem with it; a task it
// repeats is named by its row's number (rows).
function added(exercise, level, before, entries, rows) {
    const { tasks, problems } = read(exercise, level, [...before, { entries }]);
    if ((tasks?.length ?? 0) > before.length) {
        return { task: tasks.at(-1) };
    }
    const repeated = (_, number) => `Aufgabe ${rows[number - 1]}`;
    return { problem: reason(problems.at(-1)).replace(/Aufgabe (\d+)/, repeated) };
}

// What is at fault with entries that are no task: each entry that is none beside the other entry
// of a drawn task, with its problem; or both, with the task's problem (a task repeated).
function fault(exercise, level, entries, problem) {
    const [valid] = series(exercise, level, 1);
    const named = [0, 1].flatMap((index) => {
        const beside = valid.entries.map((own, at) => (at === index ? entries[at] : own));
        const { tasks, problems } = read(exercise, level, [{ entries: beside }]);
        if (tasks) {
            return [];
        }
        const its = entries[index] ? reason(problems.at(-1)) : "Fehlt noch.";
        return [{ index, words: `${ENTRIES[exercise][index]}: ${its}` }];
    });
    const wrong = named.map(({ index }) => index);
    return named.length === 0
        ? { wrong: [0, 1], words: problem }
        : { wrong, words: named.map((each) => each.words).join(" ") };
}

// A task's row: its two entries, their problems' line and its remove button, named by mark(); made
// counts the rows, for their elements' ids.
let made = 0;

function taskRow(entries, remove) {
    made += 1;
    const item = make("li", {});
    const problem = make("p", { id: `series-problem-${made}`, class: "series-problem" });
    const inputs = entries.map((entry, index) => {
        const input = make("input", {
            id: `series-entry-${made}-${index}`,
            class: "series-entry",
            type: "text",
            autocomplete: "off",
            spellcheck: "false",
            "aria-describedby": problem.id,
        });
        input.value = entry;
        return input;
    });
    const fields = inputs.map((input) =>
        make("p", { class: "series-field" }, make("label", { for: input.id }), input),
    );
    const removal = button({ class: "series-remove" }, "", () => remove(item));
    item.append(make("div", { class: "series-row" }, ...fields, removal), problem);
    return item;
}

// A row named by its number, its entries at fault marked and their problems told.
function mark(item, number, exercise, { wrong, words }) {
    const inputs = item.querySelectorAll("input");
    item.querySelectorAll("label").forEach((label, at) => {
        label.replaceChildren(hidden(`${number}, `), ENTRIES[exercise][at]);
        inputs[at].setAttribute("aria-invalid", String(wrong.includes(at)));
    });
    item.querySelector(".series-problem").textContent = words;
    item.querySelector(".series-remove").replaceChildren(hidden(`${number} `), "entfernen");
}

// Each row checked after those before it and marked: the valid tasks, and the numbers of the rows
// that are none. A row without entries is neither.
function checked(exercise, level, items) {
    const tasks = [];
    const valid = [];
    const invalid = [];
    items.forEach((item, index) => {
        const entries = [...item.querySelectorAll("input")].map((input) => input.value);
        const filled = entries.some(Boolean);
        const { task, problem } = filled ? added(exercise, level, tasks, entries, valid) : {};
        const faulty = problem ? fault(exercise, level, entries, problem) : {};
        mark(item, `Aufgabe ${index + 1}`, exercise, { wrong: [], words: "", ...faulty });
        if (task) {
            tasks.push(task);
            valid.push(index + 1);
        } else if (problem) {
            invalid.push(index + 1);
        }
    });
    return { tasks, invalid };
}

// The clipboard where the browser lets the page write it; else the link selected, for the
// teacher's Strg+C.
async function copyLink(link, announce) {
    try {
        await navigator.clipboard.writeText(link.textContent);
        announce("Link kopiert");
    } catch {
        getSelection().selectAllChildren(link);
        announce("Link markiert: mit Strg+C kopieren");
    }
}

let dialog = null;

function form(exercise) {
    const element = make("dialog", { id: "series-form", "aria-labelledby": "series-form-title" });
    const title = make("h2", { id: "series-form-title", tabindex: "-1" });
    title.textContent = "Aufgaben für die Klasse";
    const exercises = make("select", { id: "series-exercise" });
    for (const name of Object.keys(LEVELS)) {
        exercises.append(new Option(name[0].toUpperCase() + name.slice(1), name));
    }
    exercises.value = exercise;
    const levels = make("select", { id: "series-level", "aria-describedby": "series-about" });
    const about = make("p", { id: "series-about", class: "series-about" });
    const count = make("input", {
        id: "series-count",
        type: "number",
        min: 1,
        max: MAX_TASKS,
        value: COUNT,
        inputmode: "numeric",
    });
    const field = (control, text) =>
        make("p", { class: "series-choice" }, make("label", { for: control.id }, text), control);
    const draw = button({ id: "series-draw" }, "Aufgaben auslosen", () => drawn());
    const list = make("ol", { id: "series-tasks", "aria-labelledby": "series-tasks-title" });
    const add = button({ id: "series-add" }, "Aufgabe dazu", () => {
        list.append(taskRow(["", ""], removed));
        update(true);
        list.lastChild.querySelector("input").focus();
    });
    const link = make("output", { id: "series-link" });
    const status = make("p", { id: "series-status", role: "status" });
    const copy = button({ id: "series-copy" }, "Link kopieren", () => copyLink(link, announce));
    const qr = button({ id: "series-qr" }, "QR-Code zeigen", () =>
        import("./address_code.js").then(
            ({ showAddressCode }) => showAddressCode(qr, link.textContent),
            () => announce("QR-Code: ohne Verbindung nicht verfügbar"),
        ),
    );
    const open = make("a", { id: "series-open" }, "Üben öffnen");
    const worksheet = make("a", { id: "series-worksheet" }, "Arbeitsblatt");
    for (const followed of [open, worksheet]) {
        followed.addEventListener("click", () => element.close());
    }
    const actions = make("p", { class: "series-actions" }, copy, qr, open, worksheet);
    const close = make("form", { method: "dialog" }, make("button", {}, "Schließen"));
    element.append(
        title,
        make(
            "div",
            { class: "series-choices" },
            field(exercises, "Übung"),
            field(levels, "Stufe"),
            field(count, "Anzahl"),
            draw,
        ),
        about,
        make("h3", { id: "series-tasks-title" }, "Die Aufgaben"),
        list,
        add,
        make("h3", {}, make("label", { for: "series-link" }, "Der Link für die Klasse")),
        link,
        status,
        actions,
        close,
    );
    function removed(item) {
        const next = item.nextElementSibling ?? item.previousElementSibling;
        item.remove();
        update(true);
        (next?.querySelector(".series-remove") ?? add).focus();
    }

    function drawn() {
        const wanted = Math.min(MAX_TASKS, Math.max(1, Math.round(count.value) || COUNT));
        count.value = wanted;
        const tasks = series(exercises.value, Number(levels.value), wanted);
        list.replaceChildren(...tasks.map(({ entries }) => taskRow(entries, removed)));
        update(true);
    }

    function chosenExercise() {
        levels.replaceChildren(
            ...LEVELS[exercises.value].map(({ level, title: name }) => new Option(name, level)),
        );
        levels.value = "1";
        chosenLevel();
    }

    function chosenLevel() {
        about.textContent = LEVELS[exercises.value][levels.value - 1].description;
    }

    // The link of the valid tasks; said when told to.
    function update(say) {
        const exercise = exercises.value;
        const level = Number(levels.value);
        const { tasks, invalid } = checked(exercise, level, [...list.children]);
        add.disabled = list.children.length >= MAX_TASKS;
        const hash = tasks.length > 0 ? seriesAddress(exercise, level, tasks) : "";
        link.textContent = hash && `${location.origin}${location.pathname}${hash}`;
        actions.hidden = !hash;
        open.href = link.textContent;
        worksheet.href = link.textContent.replace("/ueben", "/arbeitsblatt");
        if (say) {
            const held = tasks.length === 1 ? "1 Aufgabe" : `${tasks.length} Aufgaben`;
            const left = invalid.length > 0 ? `; nicht darin: Aufgabe ${invalid.join(", ")}` : "";
            announce(`${held} im Link${left}.`);
        }
    }

    function announce(text) {
        status.textContent = text;
    }

    exercises.addEventListener("change", () => {
        chosenExercise();
        drawn();
    });
    levels.addEventListener("change", () => {
        chosenLevel();
        update(true);
    });
    list.addEventListener("input", () => update(false));
    list.addEventListener("change", () => update(true));
    chosenExercise();
    drawn();
    document.body.append(element);
    return element;
}

// Shows the form, with the focus on its title; made at the first time for the page's exercise. The
// focus goes back to opener when it closes.
export async function showSeriesForm(opener) {
    const [name] = location.hash.slice(1).split(/[/?]/);
    dialog ??= form(name in LEVELS ? name : Object.keys(LEVELS)[0]);
    await styleSheet(new URL("./series_form.css", import.meta.url));
    dialog.addEventListener("close", () => opener.focus(), { once: true });
    dialog.showModal();
    dialog.querySelector("h2").focus();
}
