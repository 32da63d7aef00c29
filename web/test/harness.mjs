// Runs the checks under node's test runner, each as a test of its own name, in one engine against
// one server of the site. Every check is handed one context:
//   page, origin    a fresh page (see engines.mjs) at a desktop's size, and the site's address
//   site            the site's server (site_server.mjs), for holding a download
//   withServer(run, options) run(server) on a server of the check's own (options as
//                   site_server.mjs's), which it may stop
//   browser         the puppeteer browser, where there is one
//   can(capability) whether the engine can (see engines.mjs)
//   watch(page)     script errors of another page the check opens fail the check too
//   screenshot(name), figure(line)  a picture and a figure for the output directory
// A check is { name, run, needs: [capabilities], ownContext, darkAndStill, noPage,
// expectedErrors }; run may give a note to print; darkAndStill asks for its page in a dark colour
// scheme with reduced motion (engines.mjs). One whose engine lacks a capability is skipped with
// the reason. A script error on a page fails the check it occurs in, but for those the check
// provokes itself, which expectedErrors matches, and what an engine reports as one though no
// script threw (engines.mjs).
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { startServer } from "./site_server.mjs";
import { ENGINES, missing } from "./engines.mjs";
import { DESKTOP } from "./fixtures.mjs";

export function registerChecks({ engineName, siteDirectory, outputDirectory }, checks) {
    const serve = (options) =>
        startServer(siteDirectory, { ...ENGINES[engineName].server, ...options });
    const shared = { engine: null, site: null, figures: [] };
    before(async () => {
        shared.engine = await ENGINES[engineName].launch();
        shared.site = await serve();
    });
    after(async () => {
        await shared.engine?.close();
        await shared.site?.stop();
        if (shared.figures.length > 0) {
            const text = shared.figures.join("\n");
            console.log(text);
            writeFileSync(join(outputDirectory, "page_figures.txt"), `${text}\n`);
        }
    });
    const withServer = async (run, options) => {
        const server = await serve(options);
        try {
            return await run(server);
        } finally {
            await server.stop();
        }
    };
    const screenshot = (page) => (name) =>
        page.screenshot({ path: join(outputDirectory, `screenshot-${engineName}-${name}.png`) });

    // The check on a fresh page, which is closed after it (a WebKit page gives the script errors
    // it recorded when it closes).
    async function onPage(check, context) {
        const { page, close } = await shared.engine.newPage(check.ownContext, check.darkAndStill);
        try {
            context.watch(page);
            await page.setViewport(DESKTOP);
            return await check.run({ ...context, page, screenshot: screenshot(page) });
        } finally {
            await close();
        }
    }

    // WebKitGTK's page has been seen to crash or hang, now and then, on a machine busy with the
    // three engines' tests side by side, where the same check passes alone: such a check runs once
    // more on a new page, and says so. A second crash fails it.
    const CRASHED = /session deleted because of page crash or hang/;

    async function onPageOnceMore(check, context, t) {
        try {
            return await onPage(check, context);
        } catch (error) {
            if (!CRASHED.test(error.message)) {
                throw error;
            }
            t.diagnostic(`the page crashed or hung (${error.message}); the check ran once more`);
            return onPage(check, context);
        }
    }

    async function runCheck(check, t) {
        const errors = [];
        const context = {
            site: shared.site,
            origin: shared.site.origin,
            withServer,
            browser: shared.engine.browser,
            can: (capability) => !missing(engineName, [capability]),
            watch: (page) =>
                page.on("pageerror", ({ message }) => {
                    const provoked = check.expectedErrors?.test(message);
                    if (!provoked && !ENGINES[engineName].notScriptErrors?.test(message)) {
                        errors.push(message);
                    }
                }),
            figure: (line) => shared.figures.push(line),
        };
        try {
            const note = check.noPage
                ? await check.run(context)
                : await onPageOnceMore(check, context, t);
            if (note) {
                t.diagnostic(note);
            }
        } catch (error) {
            if (errors.length > 0) {
                error.message += `\nscript errors on the page: ${errors.join("; ")}`;
            }
            throw error;
        }
        assert.deepEqual(errors, [], "script errors on the page");
    }

    for (const check of checks) {
        test(check.name, { skip: missing(engineName, check.needs) }, (t) => runCheck(check, t));
    }
}
