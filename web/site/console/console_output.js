// What the console shows, as data, for those that follow it from outside (the transcript, the
// learning aids): the start of a run with its program's name, each line as it is completed, the
// open line (a prompt) as it changes, and the end of the run with its exit status. A follower that
// comes late finds the state so far in program, lines, open and status (null while the program
// runs). "\r\n" and "\n" end a line; the programs write no other carriage returns.
export class ConsoleOutput extends EventTarget {
    program = "";
    lines = [];
    open = "";
    status = null;

    #tell(type, detail) {
        this.dispatchEvent(new CustomEvent(type, { detail }));
    }

    start(program) {
        Object.assign(this, { program, lines: [], open: "", status: null });
        this.#tell("start", program);
    }

    write(text) {
        const lines = (this.open + text.replaceAll("\r", "")).split("\n");
        this.open = lines.pop();
        for (const line of lines) {
            this.lines.push(line);
            this.#tell("line", line);
        }
        this.#tell("open", this.open);
    }

    end(status) {
        this.status = status;
        this.#tell("end", status);
    }
}
