// The dialogue as text for screen readers, in a live region beside the terminal: what
// the program writes is added as it comes, so that it is announced once; the line being
// typed is kept at the end of its row, readable but not announced again (the screen
// reader speaks the keys as they are typed). A row of the log is a line of the dialogue,
// however many rows of the screen it wraps over. The log keeps the last LOG_ROWS rows, as
// many as the terminal keeps in its scrollback and on its screen; older ones are removed.
export const LOG_ROWS = 1025;

export class DialogueLog {
    constructor(element) {
        this.element = element;
        this.clear();
    }

    clear() {
        this.element.replaceChildren();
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
    }

    // The echo of the whole line being typed, after each change.
    typing(echo) {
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
