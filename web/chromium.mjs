// How the tests start Debian's Chromium: headless, as root without its sandbox, with nothing that
// reaches out to the closed network. Where /dev/shm is missing or not writable (some containers),
// Chromium is told to keep its shared memory in /tmp instead, and says so.
import { accessSync, constants } from "node:fs";

export const CHROMIUM = "/usr/bin/chromium";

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

export const CHROMIUM_ARGS = [
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    ...sharedMemory,
];
