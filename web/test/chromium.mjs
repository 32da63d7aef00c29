// How the tests start Debian's Chromium, every one of them: headless, as root without its sandbox,
// with nothing that reaches out to the closed network. Where /dev/shm is missing or not writable
// (some containers), Chromium is told to keep its shared memory in /tmp instead, and says so.
import { accessSync, constants } from "node:fs";
import puppeteer from "puppeteer-core";

const CHROMIUM = "/usr/bin/chromium";

function sharedMemoryWritable() {
    try {
        accessSync("/dev/shm", constants.W_OK);
        return true;
    } catch {
        return false;
    }
}

const sharedMemory = sharedMemoryWritable() ? [] : ["--disable-dev-shm-usage"];
if (sharedMemory.length > 0) {
    console.log("!!! /dev/shm is not writable here: Chromium keeps its shared memory in /tmp");
}

const ARGS = [
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    ...sharedMemory,
];

export const launchChromium = () =>
    puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: ARGS });

// For Lighthouse, which starts the browser itself: its path and command line.
export const LIGHTHOUSE_CHROMIUM = {
    path: CHROMIUM,
    flags: ["--headless=new", ...ARGS].join(" "),
};
