// WebKit for the browser test: WebKitGTK's MiniBrowser driven by WebKitWebDriver over classic
// WebDriver, which is all its driver speaks, behind the part of puppeteer's Page interface that
// the test uses (PAGE_MEMBERS; any other member throws). Each page is a session of its own, a new
// browser with nothing stored. Classic WebDriver reports no events: the page's script errors are
// those the test server's recorder (site_server.mjs) keeps in the page, collected before the page
// is left and when it closes.
import { spawn, spawnSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { createServer } from "node:net";
import process from "node:process";

const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const POLL_MS = 50;
const SESSION_WAIT_MS = 60000;
// The key under which WebDriver names an element.
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

// WebDriver's codes for the keys the test presses by puppeteer's names.
const KEYS = {
    Enter: "\uE007",
    Backspace: "\uE003",
    Tab: "\uE004",
    Escape: "\uE00C",
    Shift: "\uE008",
    Control: "\uE009",
    ArrowLeft: "\uE012",
    ArrowRight: "\uE014",
};
const keyValue = (name) => KEYS[name] ?? name.replace(/^Key/, "").toLowerCase();

// A function and its arguments as a script for WebDriver's asynchronous execution, which gives
// back the function's value, awaited, or its error.
const asyncScript = (source) => `const done = arguments[arguments.length - 1];
Promise.resolve()
    .then(() => (${source}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
    .then((value) => done({ value: value === undefined ? null : value }),
        (error) => done({ error: String(error && error.stack || error) }));`;

async function freePort() {
    const server = createServer();
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const { port } = server.address();
    await new Promise((resolve) => server.close(resolve));
    return port;
}

// The members of puppeteer's Page that this page has, as far as the test uses them.
const PAGE_MEMBERS = new Set([
    "$",
    "$eval",
    "addScriptTag",
    "click",
    "close",
    "evaluate",
    "goto",
    "keyboard",
    "on",
    "reload",
    "screenshot",
    "setViewport",
    "waitForFunction",
]);

// The page as the test sees it: a member beyond PAGE_MEMBERS is an error, not undefined. (A
// promise resolved with the page asks for "then", which it has not.)
const strictPage = (page) =>
    new Proxy(page, {
        get(target, name) {
            if (PAGE_MEMBERS.has(name)) {
                const member = target[name];
                return typeof member === "function" ? member.bind(target) : member;
            }
            if (name === "then" || typeof name === "symbol") {
                return undefined;
            }
            throw new Error(`the WebKit page has no ${String(name)} (see PAGE_MEMBERS)`);
        },
    });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const sameSize = (a, b) => a[0] === b[0] && a[1] === b[1];

class Keyboard {
    #page;

    constructor(page) {
        this.#page = page;
    }

    down(key) {
        return this.#page.actions([{ type: "keyDown", value: keyValue(key) }]);
    }

    up(key) {
        return this.#page.actions([{ type: "keyUp", value: keyValue(key) }]);
    }

    press(key) {
        const value = keyValue(key);
        return this.#page.actions([
            { type: "keyDown", value },
            { type: "keyUp", value },
        ]);
    }

    // Text inserted without key events, as a phone's keyboard does.
    sendCharacter(text) {
        return this.#page.evaluate((inserted) => {
            document.execCommand("insertText", false, inserted);
        }, text);
    }
}

class WebDriverPage {
    #session;
    // The width and height of a viewport narrower than the window can be made, or null.
    #frame = null;
    #errorListeners = [];
    keyboard = new Keyboard(this);

    constructor(session) {
        this.#session = session;
    }

    async #send(method, path, body) {
        const response = await fetch(`${this.#session}${path}`, {
            method,
            headers: { "Content-Type": "application/json" },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const { value } = await response.json();
        if (!response.ok) {
            throw new Error(`WebDriver ${path}: ${value.error}: ${value.message}`);
        }
        return value;
    }

    actions(keyActions) {
        return this.#send("POST", "/actions", {
            actions: [{ type: "key", id: "keyboard", actions: keyActions }],
        });
    }

    // A page of the site in a narrow viewport is shown in a frame of the test server's page, and
    // the commands go to that frame.
    async goto(url) {
        await this.#collectErrors();
        if (!this.#frame || !url.startsWith("http")) {
            await this.#send("POST", "/url", { url });
            return;
        }
        const { origin } = new URL(url);
        const query = new URLSearchParams({ ...this.#frame, src: url });
        await this.#send("POST", "/url", { url: `${origin}/viewport-frame.html?${query}` });
        // The page's one frame, by its index.
        await this.#send("POST", "/frame", { id: 0 });
        await this.waitForFunction(() => document.readyState === "complete");
    }

    async reload() {
        await this.#collectErrors();
        await this.#send("POST", "/refresh", {});
    }

    async evaluate(fn, ...args) {
        const result = await this.#send("POST", "/execute/async", {
            script: asyncScript(String(fn)),
            args,
        });
        if ("error" in result) {
            throw new Error(result.error);
        }
        return result.value;
    }

    $eval(selector, fn, ...args) {
        const source = `(selector, ...rest) => (${fn})(document.querySelector(selector), ...rest)`;
        return this.evaluate(source, selector, ...args);
    }

    async waitForFunction(fn, { timeout = 30000 } = {}, ...args) {
        const end = Date.now() + timeout;
        for (;;) {
            const value = await this.evaluate(fn, ...args);
            if (value) {
                return { jsonValue: async () => value };
            }
            if (Date.now() > end) {
                throw new Error(`waiting failed: ${timeout} ms exceeded`);
            }
            await sleep(POLL_MS);
        }
    }

    async #element(selector) {
        return this.#send("POST", "/element", { using: "css selector", value: selector });
    }

    async click(selector) {
        const element = await this.#element(selector);
        await this.#send("POST", `/element/${element[ELEMENT]}/click`, {});
    }

    // A touch on the element's middle.
    async $(selector) {
        const element = await this.#element(selector);
        const tap = () =>
            this.#send("POST", "/actions", {
                actions: [
                    {
                        type: "pointer",
                        id: "finger",
                        parameters: { pointerType: "touch" },
                        actions: [
                            {
                                type: "pointerMove",
                                x: 0,
                                y: 0,
                                origin: element,
                            },
                            { type: "pointerDown", button: 0 },
                            { type: "pointerUp", button: 0 },
                        ],
                    },
                ],
            });
        return { tap };
    }

    // The window sized so that the page's viewport has the width and height asked for; a width
    // below the window's least is given to a frame, and the window is as high as the frame: in a
    // lower one, a focus near the frame's foot scrolls the frame's page, and the screenshot, of
    // the window, shows the page shifted from where its layout is.
    async setViewport({ width, height }) {
        if (this.#frame) {
            await this.#collectErrors();
            this.#frame = null;
            await this.#send("POST", "/frame/parent", {});
        }
        let size = { width, height };
        for (let attempt = 0; attempt < 5; attempt++) {
            const before = await this.evaluate(() => [innerWidth, innerHeight]);
            await this.#send("POST", "/window/rect", size);
            const inner = await this.#resizedViewport(before);
            const framed = inner[0] > width;
            if ((framed || inner[0] === width) && inner[1] === height) {
                this.#frame = framed ? { width, height } : null;
                return;
            }
            const wider = framed ? 0 : width - inner[0];
            size = { width: size.width + wider, height: size.height + height - inner[1] };
        }
        throw new Error(`the viewport cannot be made ${width} x ${height} px`);
    }

    // The viewport's size once a resize has reached the page, which on a busy machine comes a while
    // after the window's own: other than before and the same at two polls in a row, or whatever it
    // is after two seconds (a window already of the size asked for does not change).
    async #resizedViewport(before) {
        let last = before;
        for (let polls = 0; polls < 2000 / POLL_MS; polls++) {
            await sleep(POLL_MS);
            const inner = await this.evaluate(() => [innerWidth, innerHeight]);
            if (!sameSize(inner, before) && sameSize(inner, last)) {
                return inner;
            }
            last = inner;
        }
        return last;
    }

    async screenshot({ path }) {
        writeFileSync(path, Buffer.from(await this.#send("GET", "/screenshot"), "base64"));
    }

    addScriptTag({ url }) {
        return this.evaluate(
            (address) =>
                new Promise((resolve, reject) => {
                    const script = document.createElement("script");
                    script.src = address;
                    script.onload = () => resolve();
                    script.onerror = () => reject(new Error(`${address} did not load`));
                    document.head.append(script);
                }),
            url,
        );
    }

    on(event, listener) {
        if (event !== "pageerror") {
            throw new Error(`the WebKit page reports no ${event} events`);
        }
        this.#errorListeners.push(listener);
    }

    // The errors the page recorded since the last time, given to the pageerror listeners.
    async #collectErrors() {
        const errors = await this.evaluate(() => globalThis.pageErrors?.splice(0) ?? []);
        for (const message of errors) {
            for (const listener of this.#errorListeners) {
                listener(new Error(message));
            }
        }
    }

    async close() {
        try {
            await this.#collectErrors();
        } finally {
            await this.#send("DELETE", "");
        }
    }
}

// WebKit runs its web processes in a bubblewrap sandbox, which needs namespaces that some kernels
// and containers do not give. There the page is still tested, without that sandbox, and the
// test says so.
function sandboxEnvironment() {
    const probe = spawnSync("bwrap", ["--ro-bind", "/", "/", "--dev", "/dev", "--unshare-all", "true"]);
    if (probe.status === 0) {
        return process.env;
    }
    console.log("!!! no namespaces for WebKit's sandbox here: its web processes run without it");
    return { ...process.env, WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: "1" };
}

// Starts WebKitWebDriver (on a display, which MiniBrowser needs even unseen) and waits until it
// answers; environment is added to the driver's and so to the browsers'.
async function startDriver(environment) {
    const port = await freePort();
    const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
        stdio: "ignore",
        env: { ...sandboxEnvironment(), ...environment },
    });
    const origin = `http://127.0.0.1:${port}`;
    for (let ready = false; !ready; ) {
        await sleep(POLL_MS);
        ready = await fetch(`${origin}/status`).then(
            (response) => response.ok,
            () => false,
        );
    }
    return { driver, origin };
}

async function openSession(origin, browserArguments) {
    const response = await fetch(`${origin}/session`, {
        method: "POST",
        body: JSON.stringify({
            capabilities: {
                alwaysMatch: {
                    "webkitgtk:browserOptions": {
                        binary: MINIBROWSER,
                        args: ["--automation", ...browserArguments],
                    },
                },
            },
        }),
        signal: AbortSignal.timeout(SESSION_WAIT_MS),
    });
    const { value } = await response.json();
    if (!response.ok) {
        throw new Error(`no WebKit session: ${value.message}`);
    }
    return strictPage(new WebDriverPage(`${origin}/session/${value.sessionId}`));
}

// Gives a function that opens a page in a new browser, and one that stops the driver. On a busy
// machine the driver has been seen to wait for ever for a browser that never came: after
// SESSION_WAIT_MS a new driver starts another, once. The environment is added to the browsers'
// (GTK's settings, for instance), and the arguments to their command line.
export async function startWebKit({ environment = {}, browserArguments = [] } = {}) {
    let current = await startDriver(environment);
    const newPage = async () => {
        try {
            return await openSession(current.origin, browserArguments);
        } catch (error) {
            if (error.name !== "TimeoutError") {
                throw error;
            }
            console.log(`!!! no WebKit browser within ${SESSION_WAIT_MS / 1000} s: a new driver`);
            current.driver.kill();
            current = await startDriver(environment);
            return openSession(current.origin, browserArguments);
        }
    };
    const stop = () => current.driver.kill();
    return { newPage, stop };
}
