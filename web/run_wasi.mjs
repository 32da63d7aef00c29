#!/usr/bin/env node
// Runs a WebAssembly program built for WASI with this process's standard streams, the way a
// console starts a native program, and exits with the program's exit status.
// Usage: node web/run_wasi.mjs PROGRAM.wasm [ARGUMENT...]
import { openSync, readFileSync } from "node:fs";
import process, { argv, exit } from "node:process";
import { WASI } from "node:wasi";

// Node's notice that WASI is experimental would stand on the program's standard error.
process.removeAllListeners("warning");

const [program, ...programArguments] = argv.slice(2);
// A descriptor of its own for standard input, opened blocking, so that a read waits for the next
// line from a console or a pipe instead of failing because nothing has arrived yet.
// A process started without standard input (a closed descriptor 0) reads nothing.
function openStandardInput() {
    try {
        return openSync("/dev/stdin", "r");
    } catch {
        return openSync("/dev/null", "r");
    }
}

const stdin = openStandardInput();
const wasi = new WASI({
    version: "preview1",
    args: [program, ...programArguments],
    env: {},
    stdin,
    stdout: 1,
    stderr: 2,
    returnOnExit: true,
});
const module = await WebAssembly.compile(readFileSync(program));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
exit(wasi.start(instance));
