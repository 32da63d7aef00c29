// The page as a SCO of a learning platform: where the platform's SCORM 1.2 API is found, the
// lesson is begun, marked incomplete, marked completed when a dialogue reaches its end, and
// finished when the page is left. Nothing is graded, so no score is sent. The platform's API may
// answer "false" or throw: the page's dialogue goes on whatever it does. Without an API, as on any
// other server, nothing is called.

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

    constructor(api) {
        this.#api = api;
    }

    // Begins the lesson; false when the platform refused it.
    begin() {
        if (call(this.#api, "LMSInitialize", "") !== "true") {
            return false;
        }
        if (!DONE.has(call(this.#api, "LMSGetValue", "cmi.core.lesson_status"))) {
            this.#status("incomplete");
        }
        return true;
    }

    completed() {
        if (!this.#finished) {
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

// Starts the search; gives the lesson, whose completed() marks it done once a session is begun.
export function startLesson() {
    let session = null;
    let completedBefore = false;
    searchedApi().then((api) => {
        const found = api ? new Session(api) : null;
        if (!found?.begin()) {
            return;
        }
        session = found;
        if (completedBefore) {
            session.completed();
        }
        addEventListener("pagehide", () => session.finish());
    });
    return {
        completed: () => {
            completedBefore = true;
            session?.completed();
        },
    };
}
