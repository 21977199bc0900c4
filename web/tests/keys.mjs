// Key presses written as the characters a terminal sends for them: "\r" Enter, "\x7f"
// Backspace, "\x01" to "\x1a" Ctrl-A to Ctrl-Z ("\x03" Ctrl-C, "\x04" Ctrl-D); anything
// else is typed as it is. Each side of the tests turns them into its own key presses:
// {key, ctrl} with key "Enter", "Backspace" or the letter of a Ctrl key.
function named(c) {
    if (c === "\r") return { key: "Enter" };
    if (c === "\x7f") return { key: "Backspace" };
    const code = c.codePointAt(0);
    if (code >= 1 && code <= 26) return { key: String.fromCharCode(0x60 + code), ctrl: true };
    return null;
}

// "12\x7f3\r" -> ["12", {key: "Backspace"}, "3", {key: "Enter"}]
export function presses(step) {
    const out = [];
    for (const c of step) {
        const press = named(c);
        if (press) out.push(press);
        else if (typeof out.at(-1) === "string") out[out.length - 1] += c;
        else out.push(c);
    }
    return out;
}

// The screen as both sides report it, exactly `rows` rows. Each side removes trailing
// blanks itself (the page's consoleScreen() by its contract, tmux's capture-pane by
// default); trimming them here again would hide a page that keeps them.
export function normalScreen(lines, rows = 25) {
    const screen = lines.slice(0, rows);
    while (screen.length < rows) screen.push("");
    return screen;
}
