// The page as a SCO of a learning platform, the lesson of the exercise it was launched with: where
// the platform's SCORM 1.2 API is found, the page shows that exercise alone, and the lesson is
// begun, marked incomplete, marked completed when that exercise's dialogue reaches its end, and
// finished when the page is left. Nothing is graded, so no score is sent. The platform's API may
// answer "false" or throw: the page's dialogue goes on whatever it does. Without an API, as in a
// frame of any other site, the page stays as it is and nothing is called.

// A platform may set its API up after the page has started: it is looked for again a while.
const SEARCH_TRIES = 20;
const SEARCH_PAUSE_MS = 250;
// The parents a platform nests its frames in are few; the search stops here in any case.
const FRAME_DEPTH = 10;
// A status that a new session must not take back.
const DONE = new Set(["completed", "passed"]);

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

class Session {
    #api;
    #finished = false;
    #done = false;

    constructor(api) {
        this.#api = api;
    }

    // Begins the lesson; false when the platform refused it.
    begin() {
        if (call(this.#api, "LMSInitialize", "") !== "true") {
            return false;
        }
        this.#done = DONE.has(call(this.#api, "LMSGetValue", "cmi.core.lesson_status"));
        if (!this.#done) {
            this.#status("incomplete");
        }
        return true;
    }

    completed() {
        if (!this.#finished && !this.#done) {
            this.#done = true;
            this.#status("completed");
        }
    }

    finish() {
        if (!this.#finished) {
            this.#finished = true;
            call(this.#api, "LMSFinish", "");
        }
    }

    #status(value) {
        call(this.#api, "LMSSetValue", "cmi.core.lesson_status", value);
        call(this.#api, "LMSCommit", "");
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

// The exercise alone: the others are not offered, and an address of another is taken back to it.
// Nor is the QR code, as the page's address on a platform opens for the platform's users only.
function alone(exercise) {
    for (const link of document.querySelectorAll("nav a[data-program]")) {
        link.parentElement.hidden = link.dataset.program !== exercise;
    }
    document.getElementById("show-address-code").hidden = true;
    const back = () => {
        if (location.hash !== `#${exercise}`) {
            location.replace(`#${exercise}`);
        }
    };
    back();
    addEventListener("hashchange", back);
}

// Starts the search; gives the lesson of the exercise, whose completed(name) marks it done once a
// session is begun, when name is the exercise's.
export function startLesson(exercise) {
    let session = null;
    let completedBefore = false;
    searchedApi().then((api) => {
        if (!api) {
            return;
        }
        alone(exercise);
        const found = new Session(api);
        if (!found.begin()) {
            return;
        }
        session = found;
        if (completedBefore) {
            session.completed();
        }
        addEventListener("pagehide", () => session.finish());
    });
    return {
        completed: (name) => {
            if (name === exercise) {
                completedBefore = true;
                session?.completed();
            }
        },
    };
}
