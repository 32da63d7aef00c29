// The page's Content-Security-Policy: the page's own files only, WebAssembly compiled from them,
// no eval, and of the script and style written into index.html exactly those the build put there,
// allowed by their hashes. A server sends it with frame-ancestors, which a meta element cannot
// carry.
import { createHash } from "node:crypto";

const hashSource = (text) => `'sha256-${createHash("sha256").update(text).digest("base64")}'`;

// The contents of the page's elements of one kind that have no src, in the page's order.
const inlineContents = (page, element) =>
    [...page.matchAll(new RegExp(`<${element}>([\\s\\S]*?)</${element}>`, "g"))].map(
        (found) => found[1],
    );

export function pagePolicy(page) {
    const scripts = inlineContents(page, "script").map(hashSource);
    const styles = inlineContents(page, "style").map(hashSource);
    return [
        "default-src 'self'",
        `script-src 'self' 'wasm-unsafe-eval' ${scripts.join(" ")}`.trimEnd(),
        `style-src 'self' ${styles.join(" ")}`.trimEnd(),
        // The style sheet's font for the mark of code 26.
        "font-src data:",
        "object-src 'none'",
        "base-uri 'none'",
    ].join("; ");
}

export const headerPolicy = (policy) => `${policy}; frame-ancestors 'self'`;

// The policy that a built page carries.
export const policyInPage = (page) =>
    /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(page)[1];
