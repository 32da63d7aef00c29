// The browser test's fixtures: the dialogues typed into the console and the screens they leave,
// built from the programs' texts; the sizes and waits of the checks.
import { CLOSING, prompts, results, screenOf } from "./dialogue_texts.mjs";

export const WAIT_MS = 15000;
// The service worker waits 3 s for a silent network; the stored page must come well before this.
export const SILENCE_WAIT_MS = 8000;
// How long the closing pause must keep waiting when no Enter comes.
export const PAUSE_HOLD_MS = 600;
export const DESKTOP = { width: 1000, height: 800 };
export const PHONE = {
    width: 360,
    height: 740,
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
};
export { CLOSING };

// A prompt as the console shows it while it waits: the words, without the tabs after them.
export const prompt = (program, index) => prompts(program)[index].trimEnd();

const [LENGTH, WIDTH] = prompts("rechteck");
const [DIVIDEND, DIVISOR] = prompts("teilung");
const [FIRST, SECOND] = prompts("wechsel");

// Each dialogue: the keys typed, one step per prompt or pause, and the screen at the end. A step's
// keys are typed once the screen shows its text.
export const TEILUNG = {
    name: "teilung-backspace",
    program: "teilung",
    steps: [
        { after: prompt("teilung", 0), keys: ["1", "7", "8", "Backspace", "Enter"] },
        { after: prompt("teilung", 1), keys: ["5", "Enter"] },
    ],
    screen: screenOf(DIVIDEND, "17\n", DIVISOR, "5\n",
        results("teilung", { dividend: 17, divisor: 5, quotient: 3, remainder: 2 })),
};

export const RECHTECK = {
    name: "rechteck",
    program: "rechteck",
    steps: [
        { after: prompt("rechteck", 0), keys: ["3", "Enter"] },
        { after: prompt("rechteck", 1), keys: ["4", "Enter"] },
    ],
    screen: screenOf(LENGTH, "3\n", WIDTH, "4\n",
        results("rechteck", { area: 12, perimeter: 14, diagonal: 5 })),
};

// Both numbers on the first line: the second prompt is answered without a wait.
export const WECHSEL = {
    name: "wechsel-one-line",
    program: "wechsel",
    steps: [{ after: prompt("wechsel", 0), keys: ["1", "7", " ", "5", "Enter"] }],
    screen: screenOf(FIRST, "17 5\n", SECOND, results("wechsel", { first: 17, second: 5 })),
};

// Ctrl-D on an empty line ends the input for that read: the number reads stop, and the pause asks
// the console again and waits for a line.
export const WECHSEL_CTRL_D = {
    name: "wechsel-ctrl-d",
    program: "wechsel",
    steps: [{ after: prompt("wechsel", 0), keys: ["Control+KeyD"] }],
    screen: screenOf(FIRST, SECOND, results("wechsel", { first: 0, second: 0 })),
};

export const DIALOGUES = [TEILUNG, RECHTECK, WECHSEL, WECHSEL_CTRL_D];

// Ctrl-Z then Enter ends the input for good: the program runs to its end without waiting.
export const FINAL_END = {
    program: "rechteck",
    steps: [
        { after: prompt("rechteck", 0), keys: ["3", "Enter"] },
        { after: prompt("rechteck", 1), keys: ["Control+KeyZ", "Enter"] },
    ],
    screen: screenOf(LENGTH, "3\n", WIDTH, "^Z\n",
        results("rechteck", { area: 0, perimeter: 6, diagonal: 3 })),
};

// The screen after wechsel's first prompt was answered by the entry and Ctrl-C.
export const INTERRUPTED = screenOf(FIRST, "4^C");
