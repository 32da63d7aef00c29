// What the pictures of results share: SVG elements, texts measured and fitted, the picture as one
// image, sentences. The pictures are drawn as SVG from the numbers a program wrote, as texts,
// never worked out again: each is one image for a screen reader, named by its title and told by
// its description, whose own texts are presentational, so that each number is read once. Where no
// picture can show a result, sentences stand in its place and say why, or what to type instead.

const SVG = "http://www.w3.org/2000/svg";
// The width of the pictures of rectangles and divisions.
export const WIDTH = 360;

export function svg(name, attributes = {}, content = "") {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) {
        element.setAttribute(key, String(value));
    }
    element.textContent = content;
    return element;
}

// How wide a text is drawn, measured in the pictures' font (which differs between systems and
// engines) and a little wider, for an engine that lays the glyphs out wider than it measures them.
// The font is that of the element the pictures are shown in, set by measureIn.
const ruler = document.createElement("canvas").getContext("2d");
let fontFamily = "sans-serif";

export function measureIn(element) {
    fontFamily = getComputedStyle(element).fontFamily;
}

export function textWidth(content, size = 15) {
    ruler.font = `${size > 15 ? "bold " : ""}${size}px ${fontFamily}`;
    return ruler.measureText(content).width * 1.05;
}

// A text of a picture, drawn smaller where it is wider than room: so it is never cut, and the
// number in it stays whole.
export function label(x, y, content, className = "", anchor = "middle", room = WIDTH - 8) {
    const attributes = { x, y, class: `aid-text ${className}`.trim(), "text-anchor": anchor };
    const text = svg("text", attributes, content);
    const size = /equation|content/.test(className) ? 20 : 15;
    const width = textWidth(content, size);
    if (width > room) {
        text.style.fontSize = `${(size * room) / width}px`;
    }
    return text;
}

// A centred text of a picture as wide as the rectangles' and divisions', moved in from its edges
// where it would stand out; beside x where side is 1 (right) or -1 (left).
export function centred(x, y, content, className, side = 0) {
    const half = Math.min(textWidth(content), WIDTH - 8) / 2;
    const at = x + side * (half + 4);
    return label(Math.min(Math.max(at, half + 4), WIDTH - 4 - half), y, content, className);
}

export const NOT_TO_SCALE = "nicht maßstäblich";

let pictures = 0;

export function picture({ width, height, title, description }, ...parts) {
    const id = `aid${++pictures}`;
    const root = svg("svg", {
        viewBox: `0 0 ${width} ${height}`,
        role: "img",
        "aria-labelledby": `${id}t`,
        "aria-describedby": `${id}d`,
        class: "aid-picture",
    });
    root.append(
        svg("title", { id: `${id}t` }, title),
        svg("desc", { id: `${id}d` }, description),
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
