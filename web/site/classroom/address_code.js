// The QR code of the address the page was opened at, its exercise included, or of a series of
// tasks, large in a dialog for a projector, so that a class opens the same page on their phones;
// the address stands under it as text, and names the code for a screen reader. Loaded when asked
// for.
/*! qrcode-generator, Copyright (c) 2009 Kazuhiko Arase, MIT license */
import qrcode from "qrcode-generator";

const SVG = "http://www.w3.org/2000/svg";
// The light margin of four modules that a reader needs around the code.
const QUIET_ZONE = 4;

function svgElement(name, attributes) {
    const element = document.createElementNS(SVG, name);
    for (const [attribute, value] of Object.entries(attributes)) {
        element.setAttribute(attribute, value);
    }
    return element;
}

// The QR code of an address, rows of modules (true is dark) without the quiet zone: its bytes
// in byte mode, at level M (a projected code may lose 15 % to glare and still be read), in the
// smallest version that holds them. An address as location.href gives it is ASCII, each
// character a byte; one longer than the largest version holds is refused.
export function addressModules(address) {
    const code = qrcode(0, "M");
    code.addData(address, "Byte");
    code.make();
    const size = code.getModuleCount();
    return Array.from({ length: size }, (_, y) =>
        Array.from({ length: size }, (_, x) => code.isDark(y, x)),
    );
}

// The code as one path of dark squares on a white ground, whatever the page's colours; a
// worksheet prints it too.
export function codeDrawing(address) {
    const modules = addressModules(address);
    const size = modules.length + 2 * QUIET_ZONE;
    const squares = [];
    modules.forEach((row, y) =>
        row.forEach((dark, x) => {
            if (dark) {
                squares.push(`M${x + QUIET_ZONE} ${y + QUIET_ZONE}h1v1h-1z`);
            }
        }),
    );
    const svg = svgElement("svg", {
        viewBox: `0 0 ${size} ${size}`,
        role: "img",
        "aria-label": `QR-Code der Adresse ${address}`,
        "shape-rendering": "crispEdges",
    });
    svg.append(
        svgElement("rect", { width: size, height: size, fill: "#fff" }),
        svgElement("path", { d: squares.join(""), fill: "#000" }),
    );
    return svg;
}

function dialog() {
    const existing = document.getElementById("address-code");
    if (existing) {
        return existing;
    }
    const element = document.createElement("dialog");
    element.id = "address-code";
    element.setAttribute("aria-labelledby", "address-code-title");
    const title = document.createElement("h2");
    title.id = "address-code-title";
    title.textContent = "QR-Code für die Klasse";
    title.tabIndex = -1;
    const picture = document.createElement("div");
    picture.className = "code";
    const address = document.createElement("p");
    address.className = "address";
    const form = document.createElement("form");
    form.method = "dialog";
    const close = document.createElement("button");
    close.textContent = "Schließen";
    form.append(close);
    element.append(title, picture, address, form);
    document.body.append(element);
    return element;
}

// Shows the code of an address, the page's as it stands now unless another is given, with the
// focus on its title: on the button below, a dialog higher than the window would be scrolled away
// from its title and its code. The focus goes back to opener when it closes.
export function showAddressCode(opener, address = location.href) {
    const shown = dialog();
    shown.querySelector(".code").replaceChildren(codeDrawing(address));
    shown.querySelector(".address").textContent = address;
    shown.addEventListener("close", () => opener.focus(), { once: true });
    shown.showModal();
    shown.querySelector("h2").focus();
}
