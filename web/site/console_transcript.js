// What a program writes, as a console shows it: each completed line becomes a line of the
// transcript, a log region that screen readers read line by line as lines are added; the line not
// yet ended (a prompt) stands in front of the input field. "\r\n" and "\n" end a line; the
// programs write no other carriage returns. Tabs stay tabs and stop every 8 columns by the style.
// The open line's closing blanks, which lead the field to its column, stand in an element of their
// own, so that the page can leave them out where the line has no room for the field after them.

export class Transcript {
    #log;
    #partial;
    #pending = "";

    // log: the element that collects completed lines; partial: the element that shows the rest.
    constructor(log, partial) {
        this.#log = log;
        this.#partial = partial;
    }

    write(text) {
        const lines = (this.#pending + text.replaceAll("\r", "")).split("\n");
        this.#pending = lines.pop();
        if (lines.length > 0) {
            const fragment = document.createDocumentFragment();
            for (const line of lines) {
                const element = document.createElement("div");
                // The line may break before its first tab, where a prompt's words end: Firefox lets
                // no tab hang past the end of a line, and would break the prompt inside instead.
                const words = line.split("\t", 1)[0];
                element.append(words, document.createElement("wbr"), line.slice(words.length));
                fragment.append(element);
            }
            this.#log.append(fragment);
        }
        const words = this.#pending.trimEnd();
        const blanks = document.createElement("span");
        blanks.className = "blanks";
        blanks.textContent = this.#pending.slice(words.length);
        this.#partial.replaceChildren(words, blanks);
    }

    // The element of the open line's closing blanks, if it has any.
    blanks() {
        return this.#partial.querySelector(".blanks");
    }

    // The line not yet ended, as it stands on the screen.
    openLine() {
        return this.#pending;
    }

    clear() {
        this.#log.replaceChildren();
        this.#pending = "";
        this.#partial.textContent = "";
    }
}
