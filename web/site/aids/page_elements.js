// The elements that the page's views make: an element with its attributes and children (an SVG
// element where its name begins with "svg:"), and a view's own style sheet.
const SVG = "http://www.w3.org/2000/svg";

export function make(name, attributes = {}, ...children) {
    const element = name.startsWith("svg:")
        ? document.createElementNS(SVG, name.slice(4))
        : document.createElement(name);
    for (const [key, value] of Object.entries(attributes)) {
        element.setAttribute(key, value);
    }
    element.append(...children);
    return element;
}

const sheets = new Map();

// A view's style sheet, which a first visit without that view never loads, added to the page once:
// the promise is kept once it is there, or once it could not come, so that the view is not shown
// unstyled while it loads.
export function styleSheet(href) {
    const address = String(href);
    if (!sheets.has(address)) {
        sheets.set(
            address,
            new Promise((resolve) => {
                const link = make("link", { rel: "stylesheet", href: address });
                link.addEventListener("load", resolve, { once: true });
                link.addEventListener("error", resolve, { once: true });
                document.head.append(link);
            }),
        );
    }
    return sheets.get(address);
}

// A view's region, hidden until its style sheet is there; the promise is kept once it is shown.
export function shownWithStyle(region, href) {
    region.hidden = true;
    return styleSheet(href).then(() => {
        region.hidden = false;
    });
}
