// A setting the browser keeps for the page (the pictures' switch, the practice level), where it
// keeps anything: a browser that keeps nothing for the page gives null, and the setting holds for
// this visit only.
export function stored(key) {
    try {
        return localStorage.getItem(key);
    } catch {
        return null;
    }
}

export function store(key, value) {
    try {
        localStorage.setItem(key, value);
    } catch {
        // Nothing kept: see above.
    }
}
