// The parts the pictures of results are made of: SVG elements, a picture that a screen reader
// takes as one image, named by its title and told by its description, and sentences in place of a
// picture. A picture's own texts are presentational: the description says the same in words, so
// that each number is read once.
const SVG = "http://www.w3.org/2000/svg";

export function svg(name, attributes = {}, content = "") {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) {
        element.setAttribute(key, String(value));
    }
    element.textContent = content;
    return element;
}

export const label = (x, y, content, className = "", anchor = "middle") =>
    svg("text", { x, y, class: `aid-text ${className}`.trim(), "text-anchor": anchor }, content);

let pictures = 0;

export function picture({ width, height, title, description }, ...parts) {
    const id = `aid-picture-${++pictures}`;
    const root = svg("svg", {
        viewBox: `0 0 ${width} ${height}`,
        role: "img",
        "aria-labelledby": `${id}-title`,
        "aria-describedby": `${id}-description`,
        class: "aid-picture",
    });
    root.append(
        svg("title", { id: `${id}-title` }, title),
        svg("desc", { id: `${id}-description` }, description),
        ...parts,
    );
    return root;
}

export function sentences(...texts) {
    return texts.map((text) => {
        const paragraph = document.createElement("p");
        paragraph.textContent = text;
        return paragraph;
    });
}

// A number as a factor or a summand: a negative one in brackets.
export const bracketed = (number) => (number.startsWith("-") ? `(${number})` : number);

// Whether a line typed at a prompt holds something but no digit, so that no number was read from
// it: letters, a full stop, the end of input ("^Z"). A sign alone is not such a line, since the
// number may follow it on the next line.
const holdsNoNumber = (typed) => typed !== null && /[^\s+-]/.test(typed) && !/\d/.test(typed);

// The sentence on the first entry from which no number was read, where the page can tell, or
// none; names are the entries' names in the dative ("der Länge").
export function unreadSentences(entries, names) {
    const unread = entries.findIndex(holdsNoNumber);
    return unread < 0
        ? []
        : sentences(
              `Bei ${names[unread]} stand keine Zahl: Das Programm hat dort keine Zahl gelesen ` +
                  "und danach keine mehr.",
          );
}

// A closed arrowhead at the end of the line from (x1, y1) to (x2, y2).
export function arrowhead(x1, y1, x2, y2, className) {
    const angle = Math.atan2(y2 - y1, x2 - x1);
    const corner = (turn) =>
        `${x2 - 12 * Math.cos(angle + turn)} ${y2 - 12 * Math.sin(angle + turn)}`;
    return svg("path", { d: `M${x2} ${y2}L${corner(0.45)}L${corner(-0.45)}Z`, class: className });
}
