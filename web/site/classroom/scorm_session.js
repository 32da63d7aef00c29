// The page as a SCO of a learning platform, the lesson of the exercise it was launched with: where
// the platform's SCORM 1.2 API is found, the page shows that exercise alone, in the mode it was
// launched with, and the lesson is begun, marked incomplete and finished when the page is left. In
// free use it is marked completed when that exercise's dialogue reaches its end, without a score.
// In practice each decided task is recorded as an interaction, and each series sends its score,
// the best of the lesson's, and passed or failed against the platform's mastery score, completed
// without one. A practice SCO plays the series its launch data gives, where the platform hands it
// one. The platform's API may answer "false" or throw: the page goes on whatever it does.
// Without an API, as in a frame of any other site, the page stays as it is and nothing is called.

// A platform may set its API up after the page has started: it is looked for again a while.
const SEARCH_TRIES = 20;
const SEARCH_PAUSE_MS = 250;
// The parents a platform nests its frames in are few; the search stops here in any case.
const FRAME_DEPTH = 10;
// A status is sent only when it outranks the one held, so that none is taken back.
const RANK = { incomplete: 1, failed: 2, completed: 3, passed: 4 };
// SCORM 1.2's formats: an identifier, a number, the length of a fill-in's texts.
const IDENTIFIER_LENGTH = 255;
const DECIMAL = /^-?\d{1,10}(\.\d+)?$/;
const TEXT_LENGTH = 255;

// The API in this window or one of its parents; a parent of another origin ends the search.
function apiAbove(start) {
    let current = start;
    for (let depth = 0; current && depth < FRAME_DEPTH; depth++) {
        try {
            if (current.API) {
                return current.API;
            }
        } catch {
            return null;
        }
        if (current.parent === current) {
            return null;
        }
        current = current.parent;
    }
    return null;
}

const findApi = () => apiAbove(window) ?? (window.opener ? apiAbove(window.opener) : null);

// A call of the API, "" when it throws; SCORM 1.2 answers "true" for success.
function call(api, name, ...values) {
    try {
        return String(api[name](...values));
    } catch {
        return "";
    }
}

// The score and the mastery score as numbers, NaN where the platform holds none.
const score = (value) => (/^\d+(\.\d+)?$/.test(value) ? Number(value) : NaN);

// A time span as CMITimespan, HHHH:MM:SS.SS.
function timespan(ms) {
    const hundredths = Math.min(Math.round(Math.max(ms, 0) / 10), 3599999999);
    const parts = [hundredths / 360000, (hundredths / 6000) % 60, (hundredths / 100) % 60];
    const [hours, minutes, seconds] = parts.map((part) => Math.floor(part));
    const pad = (number, digits) => String(number).padStart(digits, "0");
    return `${pad(hours, 4)}:${pad(minutes, 2)}:${pad(seconds, 2)}.${pad(hundredths % 100, 2)}`;
}

// A task's record as the elements of an interaction, SCORM 1.2's formats kept: one number
// each way is numeric, any other answer a fill-in cut to its length; none without an identifier.
function interaction({ id, response, pattern, correct, latencyMs }) {
    const identifier = String(id).replace(/[^\w-]+/g, "-").slice(0, IDENTIFIER_LENGTH);
    if (!/[A-Za-z0-9]/.test(identifier)) {
        return null;
    }
    const numeric = DECIMAL.test(response) && DECIMAL.test(pattern);
    const text = (value) => String(value).slice(0, TEXT_LENGTH);
    return [
        ["id", identifier],
        ["time", new Date().toTimeString().slice(0, 8)],
        ["type", numeric ? "numeric" : "fill-in"],
        ["student_response", text(response)],
        ["correct_responses.0.pattern", text(pattern)],
        ["result", correct ? "correct" : "wrong"],
        ["latency", timespan(latencyMs)],
    ];
}

class Session {
    #api;
    #finished = false;
    #status = "";
    #best = NaN;

    constructor(api) {
        this.#api = api;
    }

    // Begins the lesson; false when the platform refused it.
    begin() {
        if (this.#get("LMSInitialize", "") !== "true") {
            return false;
        }
        this.#status = this.#get("LMSGetValue", "cmi.core.lesson_status");
        this.#mark("incomplete");
        return true;
    }

    completed() {
        this.#mark("completed");
    }

    // The series the platform hands a practice SCO in its launch data, the query of the series'
    // address ("stufe=1&aufgaben=17:5,23:4"), set as the SCO's address: the practice view reads it
    // from there and names what does not hold, as of a teacher's link.
    launchSeries(exercise) {
        const query = this.#get("LMSGetValue", "cmi.launch_data").trim().replace(/^\?/, "");
        if (query) {
            location.replace(`#${exercise}/ueben?${query}`);
        }
    }

    task(record) {
        const count = this.#get("LMSGetValue", "cmi.interactions._count");
        const elements = /^\d+$/.test(count) ? interaction(record) : null;
        for (const [name, value] of elements ?? []) {
            if (!this.#set(`cmi.interactions.${count}.${name}`, value) && name === "id") {
                return;
            }
        }
        this.#commit();
    }

    // The score is the best of the lesson's series, those the platform holds included.
    seriesEnded(right, total) {
        if (this.#finished || !(total > 0)) {
            return;
        }
        const earlier = [this.#best, score(this.#get("LMSGetValue", "cmi.core.score.raw"))];
        const share = Math.round((100 * right) / total);
        this.#best = Math.max(share, ...earlier.filter((value) => !Number.isNaN(value)));
        this.#set("cmi.core.score.raw", String(this.#best));
        this.#set("cmi.core.score.min", "0");
        this.#set("cmi.core.score.max", "100");
        const mastery = score(this.#get("LMSGetValue", "cmi.student_data.mastery_score"));
        if (Number.isNaN(mastery)) {
            this.#mark("completed", false);
        } else {
            this.#mark(this.#best >= mastery ? "passed" : "failed", false);
        }
        this.#commit();
    }

    finish() {
        if (!this.#finished) {
            this.#finished = true;
            this.#get("LMSFinish", "");
        }
    }

    #get(name, value) {
        return call(this.#api, name, value);
    }

    #set(element, value) {
        return !this.#finished && call(this.#api, "LMSSetValue", element, value) === "true";
    }

    #commit() {
        if (!this.#finished) {
            this.#get("LMSCommit", "");
        }
    }

    #mark(status, commit = true) {
        if (RANK[status] > (RANK[this.#status] ?? 0)) {
            this.#status = status;
            this.#set("cmi.core.lesson_status", status);
            if (commit) {
                this.#commit();
            }
        }
    }
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function searchedApi() {
    for (let tries = 0; tries < SEARCH_TRIES; tries++) {
        const api = findApi();
        if (api) {
            return api;
        }
        await pause(SEARCH_PAUSE_MS);
    }
    return null;
}

// The exercise alone, in the SCO's mode: the other exercises and the other mode are not offered,
// and any other address is taken back to the SCO's own, which in practice may carry a query of its
// tasks. Nor are the QR code and the class's series, as the page's address on a platform opens for
// the platform's users only.
function alone(exercise, practice) {
    for (const link of document.querySelectorAll("nav a[data-program]")) {
        link.parentElement.hidden = link.dataset.program !== exercise;
    }
    for (const modes of document.querySelectorAll("nav:has(a[data-mode])")) {
        modes.hidden = true;
    }
    for (const id of ["show-address-code", "compose-series"]) {
        document.getElementById(id).hidden = true;
    }
    const own = practice ? `#${exercise}/ueben` : `#${exercise}`;
    const back = () => {
        if (location.hash !== own && !(practice && location.hash.startsWith(`${own}?`))) {
            location.replace(own);
        }
    };
    back();
    addEventListener("hashchange", back);
}

// Starts the search; gives the lesson of the exercise in its mode, "ausprobieren" or "ueben". In
// free use completed(name) marks it done, when name is the exercise's; in practice task(record)
// and seriesEnded(right, total) record the tasks and the score. What comes before a session is
// begun is kept for it.
export function startLesson(exercise, mode) {
    const practice = mode === "ueben";
    const waiting = [];
    let session = null;
    const act = (deed) => (session ? deed(session) : waiting.push(deed));
    searchedApi().then((api) => {
        if (!api) {
            return;
        }
        alone(exercise, practice);
        const found = new Session(api);
        if (!found.begin()) {
            return;
        }
        session = found;
        if (practice) {
            found.launchSeries(exercise);
        }
        waiting.forEach(act);
        addEventListener("pagehide", () => session.finish());
    });
    return {
        completed: (name) => {
            if (!practice && name === exercise) {
                act((begun) => begun.completed());
            }
        },
        task: (record) => {
            if (practice) {
                act((begun) => begun.task(record));
            }
        },
        seriesEnded: (right, total) => {
            if (practice) {
                act((begun) => begun.seriesEnded(right, total));
            }
        },
    };
}
