// The dialogue as text for screen readers, beside the terminal, in two parts:
//  - the log: the whole dialogue to read at leisure, a row of it a line of the dialogue
//    however many rows of the screen it wraps over, the line being typed at the end of
//    its row; it is not live, so nothing in it is announced. It keeps the last LOG_ROWS
//    rows, as many as the terminal keeps in its scrollback and on its screen; older ones
//    are removed;
//  - the announcements: a live region (polite, additions only, without a name, which a
//    screen reader would say before each one) that gets what the program wrote since the
//    last one, all of it as one addition, once the program has written it (after the
//    current task, and once the page has loaded), its end included. A screen reader that
//    is busy keeps only the latest of several additions to one region (Orca does), so the
//    opening lines and the first prompt, written at once, must arrive as one. The typed
//    keys are not announced: the screen reader speaks them itself as they are typed.
export const LOG_ROWS = 1025;
const ANNOUNCEMENT_CHARACTERS = 8192; // of a long one, the end (where the prompt is)

export class DialogueLog {
    constructor(element, announcements) {
        this.element = element;
        this.announcements = announcements;
        this.clear();
    }

    clear() {
        this.element.replaceChildren();
        this.announcements.replaceChildren();
        this.unannounced = "";
        this.decoder = new TextDecoder();
        this.row = null; // the row that output goes on, null after a line end
        this.typed = null; // the text node of the typed echo not yet followed by output
        this.shown = 0; // how much of the typed line's echo came before the last output
        this.echoed = 0; // the length of the typed line's echo
    }

    currentRow() {
        if (this.row === null) {
            this.row = document.createElement("div");
            this.element.append(this.row);
            if (this.element.childElementCount > LOG_ROWS) this.element.firstElementChild.remove();
        }
        return this.row;
    }

    // Bytes the program wrote, UTF-8 with LF line ends.
    output(bytes) {
        const lines = this.decoder.decode(bytes, { stream: true }).replaceAll("\r", "").split("\n");
        if (this.typed !== null) this.shown = this.echoed;
        this.typed = null;
        lines.forEach((text, i) => {
            if (i > 0) this.row = null;
            if (text !== "") this.currentRow().append(text);
        });
        this.announce(lines.join("\n"));
    }

    // Text to announce, with whatever else comes in the same task.
    announce(text) {
        if (text === "") return;
        if (this.unannounced === "") setTimeout(() => this.flush());
        this.unannounced = (this.unannounced + text).slice(-ANNOUNCEMENT_CHARACTERS);
    }

    flush() {
        // Not before the page has loaded: a screen reader starts the page afresh when it
        // has (Orca drops the announcements it holds then).
        if (document.readyState !== "complete") {
            addEventListener("load", () => setTimeout(() => this.flush()), { once: true });
            return;
        }
        const text = this.unannounced.replace(/\n+/g, "\n").replace(/^\n|\n$/g, "");
        this.unannounced = "";
        if (text.trim() === "") return;
        const item = document.createElement("div");
        item.textContent = text;
        // Only the latest one is kept: the region is read with the page's text too, after
        // the log, where the earlier ones would repeat it. Removed, they are not announced.
        this.announcements.replaceChildren(item);
    }

    // The echo of the whole line being typed, after each change.
    typing(echo) {
        // Heard by now (a key stops what the screen reader still holds to say): out of the
        // page's text, which the log already holds.
        this.announcements.replaceChildren();
        this.echoed = echo.length;
        this.shown = Math.min(this.shown, echo.length);
        if (this.typed === null) {
            this.typed = document.createTextNode("");
            this.currentRow().append(this.typed);
        }
        this.typed.data = echo.slice(this.shown);
    }

    // The line has ended; `echo` is what its end shows: "\n", "" or "^C".
    ended(echo) {
        if (echo === "\n") this.row = null;
        else if (echo !== "") this.currentRow().append(echo);
        this.typed = null;
        this.shown = 0;
        this.echoed = 0;
    }
}
