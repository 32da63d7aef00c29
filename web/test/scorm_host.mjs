// A learning platform as the SCORM package meets it, on a free port of 127.0.0.1: the unzipped
// package served under a path like Moodle's (/pluginfile.php/…/mod_scorm/content/…/), .wasm with
// a type the platform does not know and every file with nosniff; and a player page that sets up
// scorm-again's SCORM 1.2 runtime as window.API and shows a SCO embedded in a frame or in a
// window of its own (the opener's API), as Moodle offers both. The player keeps what the SCO
// called in window.calls, and the script errors of its own and of the SCO's window once
// window.watch(window.sco) is called, in window.pageErrors; the runtime's commits reach the server,
// which keeps them too. The window
// of its own opens, as a pop-up does, on a click of the player's button (#enter).
// Player: /mod/scorm/player.php?sco=NAME&display=frame|window
// &api=runtime|refusing|throwing|late|none&status=STATUS&score=RAW (the status and score a runtime
// starts with, as on a second visit)&mastery=none (a platform that ignores the manifest's mastery
// score)&page=lesson.html (the lesson fixture in place of the page). A late runtime is set up when
// the test calls window.provideApi(), as a platform may set its API up after the SCO has started;
// with none, the player is a site without one. As a platform does, the player reads the package's
// manifest (its items in window.items) and gives the runtime the launched item's mastery score;
// the runtime keeps the status the SCO sets, without computing one of its own from the score, and
// hands the SCO the item's adlcp:datafromlms as cmi.launch_data, as Moodle does.
// The lesson fixture, served beside the package's files, is a page of the exercises' menu that
// imports the package's own scorm_session module and hands its lesson to the test as window.lesson,
// for the practice lesson's calls that a series in the page's view does not reach.
import { readdir, readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { extname, join, normalize } from "node:path";
import { listenOnLoopback } from "./site_server.mjs";

export const CONTENT = "/pluginfile.php/42/mod_scorm/content/1/";
const RUNTIME = createRequire(import.meta.url).resolve("scorm-again/scorm12/min");

// The types a platform's file server knows; any other file goes out as a platform sends what it
// cannot name.
const TYPES = {
    ".css": "text/css",
    ".html": "text/html; charset=utf-8",
    ".js": "application/javascript",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".txt": "text/plain",
    ".xml": "application/xml",
};
const UNKNOWN = "document/unknown";
const ADLCP = "http://www.adlnet.org/xsd/adlcp_rootv1p2";

// The player's script: the API, its calls recorded, and the SCO shown.
const PLAYER = `
const query = new URLSearchParams(location.search);
window.calls = [];
// Script errors of the player and, once watched, of the SCO's window.
window.pageErrors = [];
window.watch = (target) => {
    target.addEventListener("error", (event) => pageErrors.push(event.message));
    target.addEventListener("unhandledrejection", (event) =>
        pageErrors.push(\`unhandled: \${event.reason}\`));
};
watch(window);
const record = (name) => (...values) => calls.push([name, ...values.map(String)]);
// Stand-ins for a platform that refuses every call, and for one that begins the session and then
// fails in every call.
const STAND_INS = {
    refusing: () => "false",
    throwing: (name) => {
        if (name !== "LMSInitialize") {
            throw new Error("the platform failed");
        }
        return "true";
    },
};
const NAMES = ["LMSInitialize", "LMSGetValue", "LMSSetValue", "LMSCommit", "LMSFinish",
    "LMSGetLastError", "LMSGetErrorString", "LMSGetDiagnostic"];
function standIn(answer) {
    const api = {};
    for (const name of NAMES) {
        api[name] = (...values) => { record(name)(...values); return answer(name); };
    }
    return api;
}
// The items of the manifest: title, the address their resource launches, mastery score, launch
// data.
async function manifestItems() {
    const text = await (await fetch("${CONTENT}imsmanifest.xml")).text();
    const manifest = new DOMParser().parseFromString(text, "application/xml");
    const all = (name, space = "*") => [...manifest.getElementsByTagNameNS(space, name)];
    const hrefs = new Map(all("resource").map((resource) =>
        [resource.getAttribute("identifier"), resource.getAttribute("href")]));
    return all("item").map((item) => ({
        title: all("title").find((title) => title.parentNode === item)?.textContent,
        href: hrefs.get(item.getAttribute("identifierref")),
        mastery: item.getElementsByTagNameNS("${ADLCP}", "masteryscore")[0]?.textContent ?? "",
        launchData: item.getElementsByTagNameNS("${ADLCP}", "datafromlms")[0]?.textContent ?? "",
    }));
}
function runtime(mastery, launchData) {
    const api = new Scorm12API({
        lmsCommitUrl: "/mod/scorm/datamodel.php", logLevel: 5, mastery_override: false,
    });
    const core = {};
    if (query.get("status")) {
        core.lesson_status = query.get("status");
    }
    if (query.get("score")) {
        core.score = { raw: query.get("score") };
    }
    const student_data = mastery ? { mastery_score: mastery } : {};
    api.loadFromJSON({ core, launch_data: launchData, student_data });
    for (const name of ["LMSInitialize", "LMSCommit", "LMSFinish"]) {
        api.on(name, record(name));
    }
    api.on("LMSSetValue.cmi.*", record("LMSSetValue"));
    return api;
}
window.items = await manifestItems();
const launched = window.items.find(({ href }) => href === "index.html#" + query.get("sco"));
const mastery = query.get("mastery") === "none" ? "" : launched?.mastery ?? "";
const launchData = launched?.launchData ?? "";
const choice = query.get("api");
if (choice === "late") {
    window.provideApi = () => {
        window.API = runtime(mastery, launchData);
    };
} else if (choice !== "none") {
    window.API = choice in STAND_INS ? standIn(STAND_INS[choice]) : runtime(mastery, launchData);
}
const launch = "${CONTENT}" + (query.get("page") ?? "index.html") + "#" + query.get("sco");
if (query.get("display") === "window") {
    const button = document.createElement("button");
    button.id = "enter";
    button.textContent = "Aktivität in neuem Fenster öffnen";
    button.addEventListener("click", () => {
        window.sco = window.open(launch, "scorm_content");
    });
    document.body.append(button);
} else {
    const frame = document.createElement("iframe");
    frame.id = "sco";
    frame.title = "Lerninhalt";
    frame.src = launch;
    document.body.append(frame);
    window.sco = frame.contentWindow;
}
`;

const PLAYER_PAGE = `<!doctype html>
<html lang="de"><meta charset="utf-8"><title>Kurs: Rechenübungen</title>
<style>body { margin: 0; font-family: sans-serif } h1 { font-size: 1rem; margin: 0.5rem }
iframe { border: 0; width: 100%; height: 92vh }</style>
<h1>Mathematik 5b › Rechenübungen</h1>
<script src="/lib/javascript/scorm12.js"></script>
<script type="module" src="/mod/scorm/player.js"></script>
`;

// The lesson fixture: the menu and buttons the lesson hides, and the lesson of the address's
// exercise and mode.
const lessonPage = (module) => `<!doctype html>
<html lang="de"><meta charset="utf-8"><title>Lektion</title>
<nav><ul>${["rechteck", "teilung", "wechsel"]
    .map((name) => `<li><a href="#${name}" data-program="${name}">${name}</a></li>`)
    .join("")}</ul></nav>
<button id="show-address-code">QR-Code</button>
<button id="compose-series">Aufgaben</button>
<script type="module">
import { startLesson } from "./${module}";
const [exercise, mode] = location.hash.slice(1).split("/");
window.lesson = startLesson(exercise, mode ?? "ausprobieren");
</script>
`;

// The package's scorm_session module, by its name with the content hash.
async function sessionModule(directory) {
    const names = await readdir(directory, { recursive: true });
    return names.find((name) => /(^|\/)scorm_session\.[0-9a-f]+\.js$/.test(name));
}

async function answer(directory, commits, request, response) {
    const { pathname } = new URL(request.url, "http://platform");
    const send = (type, body) =>
        response
            .writeHead(200, { "Content-Type": type, "X-Content-Type-Options": "nosniff" })
            .end(body);
    if (pathname === "/mod/scorm/player.php") {
        return send(TYPES[".html"], PLAYER_PAGE);
    }
    if (pathname === "/mod/scorm/player.js") {
        return send(TYPES[".js"], PLAYER);
    }
    if (pathname === "/lib/javascript/scorm12.js") {
        return send(TYPES[".js"], await readFile(RUNTIME));
    }
    if (pathname === "/mod/scorm/datamodel.php" && request.method === "POST") {
        let body = "";
        for await (const chunk of request) {
            body += chunk;
        }
        commits.push(JSON.parse(body));
        return send("application/json", JSON.stringify({ result: true, errorCode: 0 }));
    }
    if (pathname === `${CONTENT}lesson.html`) {
        return send(TYPES[".html"], lessonPage(await sessionModule(directory)));
    }
    const relative = normalize(decodeURIComponent(pathname.slice(CONTENT.length)));
    if (!pathname.startsWith(CONTENT) || relative.startsWith("..")) {
        response.writeHead(404).end();
        return undefined;
    }
    return send(TYPES[extname(relative)] ?? UNKNOWN, await readFile(join(directory, relative)));
}

// Serves the package in directory; gives the origin, the commits received and a stop.
export async function startPlatform(directory) {
    const commits = [];
    const server = createServer((request, response) => {
        answer(directory, commits, request, response).catch(() => {
            if (!response.headersSent) {
                response.writeHead(404);
            }
            response.end();
        });
    });
    const { origin, stop } = await listenOnLoopback(server);
    return { origin, commits, stop };
}
