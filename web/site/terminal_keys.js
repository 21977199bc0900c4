// The keys the page takes from the terminal widget before the program sees them, so that
// the terminal is no keyboard trap and pastes as a page does:
//   Tab, Shift+Tab     once the program has ended, move on to the page's other controls
//   Escape, then Tab   move on while the program runs (Shift+Tab back); Escape followed by
//                      any other key goes into the line as before, just ahead of that key
//   Ctrl+V             pastes, as Ctrl+Shift+V and the context menu do
// running() tells whether the program runs; send(keys) gives keys to its line.
const modifiers = new Set(["Shift", "Control", "Alt", "Meta", "AltGraph", "CapsLock", "Fn", "OS"]);

export function takeTerminalKeys(term, running, send) {
    let escaped = false; // Escape pressed while the program runs, not yet given to it
    let leftToBrowser = false; // the last key press, which the widget must not see
    // A key the widget does not see goes to the browser, which moves the focus or pastes.
    const browserKeeps = (event) => {
        const escapeBefore = escaped;
        escaped = false;
        const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
        // WebKitGTK names Shift+Tab's key "Unidentified" (GTK's ISO_Left_Tab); its code is Tab.
        const tab = event.key === "Tab" || event.code === "Tab";
        if (tab && plain && (escapeBefore || !running())) return true;
        if (event.key === "Escape" && plain && !event.shiftKey) {
            escaped = running();
            return true;
        }
        if (escapeBefore) send("\x1b");
        return event.code === "KeyV" && event.ctrlKey && !event.shiftKey && !event.altKey && !event.metaKey;
    };
    term.attachCustomKeyEventHandler((event) => {
        if (event.type === "keypress") return !leftToBrowser;
        if (event.type !== "keydown" || modifiers.has(event.key)) return true;
        leftToBrowser = browserKeeps(event);
        return !leftToBrowser;
    });
    // An Escape left pending when the terminal loses the focus is forgotten.
    term.textarea?.addEventListener("blur", () => (escaped = false));
}
