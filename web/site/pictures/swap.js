// The picture of an exchange: the two places, "1. Zahl" and "2. Zahl", with their contents before
// (the program's first sentence) and after (its second), and two crossing arrows for the exchange
// between them. Where motion is welcome, the contents after slide in along the arrows (the style
// sheet's animation). The sentences on the learner's slips (aids/slips.js) follow it.
import { label, picture, sentences, svg } from "./drawing.js";

const SWAP_WIDTH = 400;
const PLACES = [
    { name: "1. Zahl", x: 90 },
    { name: "2. Zahl", x: 250 },
];
const BOX = { width: 140, height: 46 };
const ROWS = [
    { name: "vorher", y: 40 },
    { name: "nachher", y: 170 },
];

function box(place, row, content, time, index) {
    const element = svg("g", { class: `aid-place aid-${time}`, "data-place": index + 1 });
    element.append(
        svg("rect", { x: place.x, y: row.y, ...BOX, rx: 8, class: "aid-place-box" }),
        label(place.x + BOX.width / 2, row.y + 31, content, "aid-place-content", "middle", 128),
    );
    return element;
}

// The exchange: from each place before to the other place after, each line with its head, the
// second dashed.
const ARROWS = [
    ["M160 92L320 162", "M320 162L312 153L308 163Z", "aid-arrow"],
    ["M320 92L160 162", "M160 162L172 163L168 153Z", "aid-arrow aid-arrow-back"],
];

const arrows = () =>
    ARROWS.flatMap(([line, head, className]) => [
        svg("path", { d: line, class: className }),
        svg("path", { d: head, class: `${className} aid-arrowhead` }),
    ]);

export function swapPicture({ before, after }, slips) {
    const parts = [
        ...PLACES.map((place) => label(place.x + BOX.width / 2, 24, place.name, "aid-place-name")),
        ...ROWS.map((row) => label(80, row.y + 29, row.name, "", "end")),
        ...arrows(),
        ...before.map((content, index) => box(PLACES[index], ROWS[0], content, "before", index)),
        ...after.map((content, index) => box(PLACES[index], ROWS[1], content, "after", index)),
    ];
    const description =
        `Zwei Plätze. Vorher: 1. Zahl ${before[0]}, 2. Zahl ${before[1]}. Die beiden Zahlen ` +
        `tauschen die Plätze, wie die gekreuzten Pfeile zeigen. Nachher: 1. Zahl ${after[0]}, ` +
        `2. Zahl ${after[1]}.`;
    const same =
        before[0] === before[1]
            ? sentences("Beide Zahlen sind gleich: Nach dem Tausch sieht es aus wie vorher.")
            : [];
    const size = { width: SWAP_WIDTH, height: ROWS[1].y + BOX.height + 8 };
    return [
        picture({ ...size, title: "Bild: der Tausch der zwei Zahlen", description }, ...parts),
        ...same,
        ...sentences(...slips),
    ];
}
