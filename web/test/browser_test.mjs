#!/usr/bin/env node
// The page in a real browser, one of three engines (test/engines.mjs): Debian's Chromium and
// Firefox ESR, headless, and WebKitGTK's MiniBrowser through WebKitWebDriver (run it under
// xvfb-run). The site is served as its README asks (compressed files, cache headers). Each check
// is a test of node's test runner, in a file by concern under test/; a script error on the page
// fails the check it occurs in. Screenshots and, in Chromium, page_figures.txt are left in the
// output directory.
// Usage: node [--test-name-pattern=REGEXP] web/test/browser_test.mjs
//            chromium|firefox|webkit SITE_DIRECTORY OUTPUT_DIRECTORY
import { argv } from "node:process";
import { checks as accessibility } from "./accessibility.mjs";
import { checks as addressCode } from "./address_code.mjs";
import { checks as chromiumFigures } from "./chromium_figures.mjs";
import { checks as dialogues } from "./dialogues.mjs";
import { checks as field } from "./field.mjs";
import { registerChecks } from "./harness.mjs";
import { checks as layout } from "./layout.mjs";
import { checks as learningAids } from "./learning_aids.mjs";
import { checks as offline } from "./offline.mjs";
import { checks as pictureBounds } from "./picture_bounds.mjs";
import { checks as policy } from "./policy.mjs";
import { checks as practice } from "./practice.mjs";
import { checks as seriesForm } from "./series_form.mjs";
import { checks as seriesLink } from "./series_link.mjs";
import { checks as worksheet } from "./worksheet.mjs";

const [engineName, siteDirectory, outputDirectory] = argv.slice(2);

// The figures first, on a browser that has done nothing else yet.
registerChecks({ engineName, siteDirectory, outputDirectory }, [
    ...chromiumFigures,
    ...dialogues,
    ...field,
    ...layout,
    ...accessibility,
    ...addressCode,
    ...learningAids,
    ...pictureBounds,
    ...policy,
    ...practice,
    ...seriesLink,
    ...seriesForm,
    ...worksheet,
    ...offline,
]);
