// One run of a WASI program in the page: the few system calls the programs import, standard
// output and standard error handed to the page as bytes, and standard input read from a console
// line queue. A read that finds no line waiting suspends the program through binaryen's asyncify
// transformation and resumes it when the next line arrives, so the page is never blocked.

const ERRNO_SUCCESS = 0;
const ERRNO_BADF = 8;
const ERRNO_NOSYS = 52;
const ERRNO_SPIPE = 70;

// asyncify_get_state() values.
const STATE_UNWINDING = 1;
const STATE_REWINDING = 2;

// The asyncify data block: its two header words, then the saved call stack.
const PAGE_SIZE = 65536;

class ProcessExit {
    constructor(code) {
        this.code = code;
    }
}

// The console's standard input: what each read delivers, in order. A read takes bytes from the
// first delivery only, as a console's read returns at most one line; an empty delivery is a read
// that yields no bytes.
export class ConsoleInput {
    #deliveries = [];
    #waiter = null;

    deliver(bytes) {
        this.#deliveries.push(bytes);
        if (this.#waiter) {
            const wake = this.#waiter;
            this.#waiter = null;
            wake();
        }
    }

    hasDelivery() {
        return this.#deliveries.length > 0;
    }

    nextDelivery() {
        return new Promise((resolve) => {
            this.#waiter = resolve;
        });
    }

    // Up to `capacity` bytes of the first delivery.
    take(capacity) {
        const first = this.#deliveries[0];
        const taken = first.subarray(0, capacity);
        if (taken.length === first.length) {
            this.#deliveries.shift();
        } else {
            this.#deliveries[0] = first.subarray(taken.length);
        }
        return taken;
    }
}

export class WasiProcess {
    #module;
    #input;
    #onOutput;
    #instance = null;
    #asyncifyData = 0;
    #interruptedStatus = null;
    #interrupt;
    #interrupted = new Promise((resolve) => {
        this.#interrupt = resolve;
    });

    // onOutput(fd, bytes) receives every write to standard output (1) and standard error (2).
    constructor(module, input, onOutput) {
        this.#module = module;
        this.#input = input;
        this.#onOutput = onOutput;
    }

    // Runs the program to its end and gives its exit status.
    async run() {
        this.#instance = await WebAssembly.instantiate(this.#module, this.#imports());
        const exports = this.#instance.exports;
        this.#asyncifyData = exports.memory.grow(1) * PAGE_SIZE;
        try {
            for (;;) {
                exports._start();
                if (exports.asyncify_get_state() !== STATE_UNWINDING) {
                    return 0;
                }
                exports.asyncify_stop_unwind();
                await Promise.race([this.#input.nextDelivery(), this.#interrupted]);
                if (this.#interruptedStatus !== null) {
                    return this.#interruptedStatus;
                }
                exports.asyncify_start_rewind(this.#asyncifyData);
            }
        } catch (error) {
            if (error instanceof ProcessExit) {
                return error.code;
            }
            throw error;
        }
    }

    // Ends a run that waits for input, with the status a shell gives a process ended by SIGINT.
    interrupt() {
        this.#interruptedStatus = 130;
        this.#interrupt();
    }

    #memory() {
        return this.#instance.exports.memory.buffer;
    }

    #imports() {
        const calls = {
            fd_read: (fd, iovs, iovsCount, readPointer) =>
                this.#fdRead(fd, iovs, iovsCount, readPointer),
            fd_write: (fd, iovs, iovsCount, writtenPointer) =>
                this.#fdWrite(fd, iovs, iovsCount, writtenPointer),
            fd_seek: () => ERRNO_SPIPE,
            fd_close: () => ERRNO_SUCCESS,
            proc_exit: (code) => {
                throw new ProcessExit(code);
            },
        };
        // Whatever else a program imports is answered as not supported.
        const wasi = {};
        for (const { module, name } of WebAssembly.Module.imports(this.#module)) {
            if (module === "wasi_snapshot_preview1") {
                wasi[name] = calls[name] ?? (() => ERRNO_NOSYS);
            }
        }
        return { wasi_snapshot_preview1: wasi };
    }

    #buffers(iovs, iovsCount) {
        const view = new DataView(this.#memory());
        const buffers = [];
        for (let index = 0; index < iovsCount; index++) {
            const entry = iovs + 8 * index;
            const start = view.getUint32(entry, true);
            const length = view.getUint32(entry + 4, true);
            buffers.push(new Uint8Array(this.#memory(), start, length));
        }
        return buffers;
    }

    #fdWrite(fd, iovs, iovsCount, writtenPointer) {
        if (fd !== 1 && fd !== 2) {
            return ERRNO_BADF;
        }
        let written = 0;
        for (const buffer of this.#buffers(iovs, iovsCount)) {
            this.#onOutput(fd, buffer.slice());
            written += buffer.length;
        }
        new DataView(this.#memory()).setUint32(writtenPointer, written, true);
        return ERRNO_SUCCESS;
    }

    // Called a second time for the same read when the program is rewound after a suspension.
    #fdRead(fd, iovs, iovsCount, readPointer) {
        const exports = this.#instance.exports;
        if (exports.asyncify_get_state() === STATE_REWINDING) {
            exports.asyncify_stop_rewind();
        }
        if (fd !== 0) {
            return ERRNO_BADF;
        }
        if (!this.#input.hasDelivery()) {
            this.#startUnwind();
            return ERRNO_SUCCESS;
        }
        const buffers = this.#buffers(iovs, iovsCount);
        let bytes = this.#input.take(buffers.reduce((sum, buffer) => sum + buffer.length, 0));
        const read = bytes.length;
        for (const buffer of buffers) {
            buffer.set(bytes.subarray(0, buffer.length));
            bytes = bytes.subarray(Math.min(buffer.length, bytes.length));
        }
        new DataView(this.#memory()).setUint32(readPointer, read, true);
        return ERRNO_SUCCESS;
    }

    #startUnwind() {
        const header = new Int32Array(this.#memory(), this.#asyncifyData, 2);
        header[0] = this.#asyncifyData + 8;
        header[1] = this.#asyncifyData + PAGE_SIZE;
        this.#instance.exports.asyncify_start_unwind(this.#asyncifyData);
    }
}
