// The page's Content-Security-Policy at work: a script of another origin (a second server on
// the loopback interface, which answers), a script and an event handler written into the page
// and code from a string are all refused, with violations the page reports, and the other
// server is never asked.
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { listenOnLoopback } from "./site_server.mjs";

async function startForeignServer() {
    const asked = [];
    const server = createServer((request, response) => {
        asked.push(request.url);
        response
            .writeHead(200, { "Content-Type": "text/javascript" })
            .end("window.foreignScriptRan = true;");
    });
    const { origin, stop } = await listenOnLoopback(server);
    return { url: `${origin}/foreign.js`, asked, stop };
}

// What became of each attempt in the page, and the directives of the violations it reported. A
// string given to setTimeout is eval's kind of code; eval called from here would be the
// driver's, which the browser lets through.
const attempt = (page, foreignUrl) =>
    page.evaluate(async (url) => {
        const violations = [];
        document.addEventListener("securitypolicyviolation", (event) =>
            violations.push(event.effectiveDirective),
        );
        const foreign = document.createElement("script");
        foreign.src = url;
        const foreignLoad = new Promise((resolve) => {
            foreign.addEventListener("load", () => resolve("loaded"));
            foreign.addEventListener("error", () => resolve("refused"));
        });
        document.head.append(foreign);
        const inline = document.createElement("script");
        inline.textContent = "window.inlineScriptRan = true;";
        document.head.append(inline);
        const handler = document.createElement("button");
        handler.setAttribute("onclick", "window.handlerRan = true;");
        handler.click();
        setTimeout("window.evalRan = true;", 0);
        const foreignResult = await foreignLoad;
        // Violation reports and the timeout are queued as tasks.
        await new Promise((resolve) => setTimeout(resolve, 300));
        const ran = (flag) => (window[flag] === true ? "ran" : "refused");
        return {
            foreign: foreignResult === "loaded" || window.foreignScriptRan ? "ran" : "refused",
            inline: ran("inlineScriptRan"),
            handler: ran("handlerRan"),
            eval: ran("evalRan"),
            violations: [...new Set(violations)].sort(),
        };
    }, foreignUrl);

async function checkForeignScript({ page, origin }) {
    const foreign = await startForeignServer();
    try {
        const answer = await fetch(foreign.url);
        assert.equal(await answer.text(), "window.foreignScriptRan = true;");
        foreign.asked.length = 0;
        await page.goto("about:blank");
        await page.goto(`${origin}/#rechteck`);
        await page.waitForFunction(
            () => document.getElementById("prompt").textContent.includes("Laenge"),
            { timeout: 15000 },
        );
        const { violations, ...seen } = await attempt(page, foreign.url);
        assert.deepEqual(seen, {
            foreign: "refused",
            inline: "refused",
            handler: "refused",
            eval: "refused",
        });
        assert.ok(violations.length > 0, "no violation reported");
        assert.ok(
            violations.every((directive) => directive.startsWith("script-src")),
            violations.join(", "),
        );
        assert.deepEqual(foreign.asked, [], "the other origin's server was asked");
        return (
            `script of ${new URL(foreign.url).origin}, inline script and handler, code from a ` +
            `string refused; violations of ${violations.join(", ")}`
        );
    } finally {
        await foreign.stop();
    }
}

export const checks = [
    {
        name: "another origin's script, inline script, code from a string: refused",
        run: checkForeignScript,
        // The refusals this check provokes, which an engine may report as script errors.
        expectedErrors: /^Content-Security-Policy: /,
    },
];
