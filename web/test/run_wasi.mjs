#!/usr/bin/env node
// Runs a WebAssembly program built for WASI with this process's standard streams, the way a
// console starts a native program, and exits with the program's exit status.
// With --batch it runs many dialogues in one start, each in a fresh instance of its program (a
// memory of its own, as in a process of its own): LIST has a line per dialogue, the program, the
// file its standard input reads and a prefix, separated by tabs; the dialogue's standard output
// goes to PREFIX.out, its standard error to PREFIX.err and its exit status to PREFIX.status.
// Usage: node web/test/run_wasi.mjs PROGRAM.wasm [ARGUMENT...]
//        node web/test/run_wasi.mjs --batch LIST
import { closeSync, openSync, readFileSync, writeFileSync } from "node:fs";
import process, { argv, exit } from "node:process";
import { WASI } from "node:wasi";

// Node's notice that WASI is experimental would stand on the program's standard error.
process.removeAllListeners("warning");

const modules = new Map();
async function compiled(program) {
    if (!modules.has(program)) {
        modules.set(program, await WebAssembly.compile(readFileSync(program)));
    }
    return modules.get(program);
}

async function start(program, programArguments, stdin, stdout, stderr) {
    const wasi = new WASI({
        version: "preview1",
        args: [program, ...programArguments],
        env: {},
        stdin,
        stdout,
        stderr,
        returnOnExit: true,
    });
    const instance = await WebAssembly.instantiate(await compiled(program), wasi.getImportObject());
    return wasi.start(instance);
}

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

async function runBatch(list) {
    const lines = readFileSync(list, "utf8").split("\n").filter((line) => line !== "");
    for (const line of lines) {
        const [program, input, prefix] = line.split("\t");
        const output = openSync(`${prefix}.out`, "w");
        const error = openSync(`${prefix}.err`, "w");
        const streams = [openSync(input, "r"), output, error];
        let status;
        try {
            status = await start(program, [], ...streams);
        } catch (trap) {
            // What a process of its own would end with: the message, and status 1.
            writeFileSync(error, `${trap.stack}\n`);
            status = 1;
        } finally {
            streams.forEach((descriptor) => closeSync(descriptor));
        }
        writeFileSync(`${prefix}.status`, `${status}\n`);
    }
}

if (argv[2] === "--batch") {
    await runBatch(argv[3]);
} else {
    const [program, ...programArguments] = argv.slice(2);
    exit(await start(program, programArguments, openStandardInput(), 1, 2));
}
