// The console's output (console_output.js) as a console shows it: each completed line becomes a
// line of the transcript, a log region that screen readers read line by line as lines are added;
// the line not yet ended (a prompt) stands in front of the input field. Tabs stay tabs and stop
// every 8 columns by the style. The open line's closing blanks, which lead the field to its column,
// stand in an element of their own, so that the page can leave them out where the line has no room
// for the field after them.

export class Transcript {
    #partial;

    // log: the element that collects completed lines; partial: the element that shows the rest.
    constructor(output, log, partial) {
        this.#partial = partial;
        output.addEventListener("start", () => {
            log.replaceChildren();
            partial.textContent = "";
        });
        output.addEventListener("line", ({ detail: line }) => {
            const element = document.createElement("div");
            // The line may break before its first tab, where a prompt's words end: Firefox lets no
            // tab hang past the end of a line, and would break the prompt inside instead.
            const words = line.split("\t", 1)[0];
            element.append(words, document.createElement("wbr"), line.slice(words.length));
            log.append(element);
        });
        output.addEventListener("open", ({ detail: open }) => {
            const words = open.trimEnd();
            const blanks = document.createElement("span");
            blanks.className = "blanks";
            blanks.textContent = open.slice(words.length);
            partial.replaceChildren(words, blanks);
        });
    }

    // The element of the open line's closing blanks, if it has any.
    blanks() {
        return this.#partial.querySelector(".blanks");
    }
}
