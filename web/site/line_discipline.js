// The terminal's line discipline in cooked mode, as a Linux terminal driver keeps it for
// a program that reads a line at a time: typed keys are echoed and collected into a line
// that the program receives when Enter ends it.
//
//   Enter (CR) or Ctrl-J   ends the line; the program receives it ending in LF
//   Backspace (DEL)        erases the last character of the line
//   Ctrl-U                 erases the whole line; Ctrl-W the last word
//   Ctrl-D                 delivers the line as typed so far, without a line end; on an
//                          empty line that is nothing at all: the end of the input
//   Ctrl-C                 echoes ^C, drops all typed input, and interrupts the program
//   other control keys     go into the line, echoed as ^X (Escape as ^[)
//   U+0080 to U+009F       go into the line and show nothing, as at a terminal
//   zero-width characters  (combining marks, format characters such as U+202E) go into
//                          the line and take no column, as the terminal draws them, so
//                          erasing one never blanks a column of what stands before it
//
// So the echo holds no control character but those it makes itself (CR, LF, BS, tab):
// nothing typed or pasted can start an escape sequence in the terminal.
//
// Keys typed before the program asks are kept (and echoed) until it does, up to
// TYPED_AHEAD bytes in all (UTF-8: the lines it has not read and the one being typed), as
// a terminal's input buffer keeps 4 KiB: what comes beyond is dropped and not echoed, so
// that a huge paste costs no more than a full buffer. The last byte is kept for a line
// end, so that a full line can still be ended. Output is
// shown with each LF turned into CR LF, as a terminal's output processing does. Erasing
// the first character of a wrapped row goes back to the end of the row above, as the
// terminal's Backspace does at column 0 of a wrapped row (reverse wrap-around, which the
// page turns on).

const MAX_LINE = 4095; // characters in a line; more are dropped, except its end
export const TYPED_AHEAD = 4096; // bytes kept for the program at most, line ends included
const COLUMNS = 80;

const encoder = new TextEncoder();

// What the screen shows for a typed character.
export function echoOf(key) {
    const code = key.codePointAt(0);
    if (code === 0x09) return "\t";
    if (code < 0x20) return "^" + String.fromCharCode(code + 0x40);
    if (code === 0x7f || (code >= 0x80 && code < 0xa0)) return "";
    return key;
}

// Characters the terminal draws in no column of their own: combining marks, joined to the
// character before, and format characters (zero-width spaces and joiners, direction
// marks), save the soft hyphen, which it shows; and the vowels and finals of conjoining
// Hangul.
const zeroWidth = /^(?!\u00ad)[\p{Mn}\p{Me}\p{Cf}\u1160-\u11ff]$/u;
export const takesNoColumn = (key) => zeroWidth.test(key);

const utf8Length = (key) => {
    const code = key.codePointAt(0);
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
};

export class LineDiscipline {
    // show(Uint8Array) puts bytes on the screen. listener, if given, hears the dialogue
    // as text: output(bytes) the program wrote, typing(echo) of the line being typed
    // whenever it changes, ended(echo) when it ends with that echo ("\n", "" or "^C").
    constructor(show, listener = null) {
        this.show = show;
        this.listener = listener;
        this.line = []; // characters typed into the current line, each with its echo width
        this.ready = []; // Uint8Array chunks the program may read; an empty one is the end
        this.interrupted = false;
        this.waiting = null; // {size, resolve} of the read the program waits in
        this.column = 0; // where the cursor stands, to erase a tab's echo
        this.readyBytes = 0; // what waits in `ready`, an end of the input counted as a byte
        this.lineBytes = 0; // the current line's length in UTF-8
    }

    // Bytes the program writes.
    output(bytes) {
        const out = [];
        for (const b of bytes) {
            if (b === 0x0a) {
                out.push(0x0d, 0x0a);
                this.column = 0;
            } else {
                out.push(b);
                this.advance(b);
            }
        }
        this.show(new Uint8Array(out));
        this.listener?.output(bytes);
    }

    advance(b) {
        if (b === 0x0d) this.column = 0;
        else if (b === 0x08) this.column = Math.max(0, this.column - 1);
        else if (b === 0x09) this.column = Math.min(COLUMNS - 1, (this.column | 7) + 1);
        else if (b >= 0x20 && (b & 0xc0) !== 0x80 && b !== 0x7f) this.column = (this.column + 1) % COLUMNS;
    }

    echo(text) {
        const bytes = encoder.encode(text);
        for (const b of bytes) this.advance(b);
        this.show(bytes);
    }

    // Keys as the terminal widget reports them: a string of characters.
    input(keys) {
        for (const key of keys) this.key(key);
        this.deliver();
    }

    // Bytes typed ahead: the lines the program has not read and the current one.
    get typedAhead() {
        return this.readyBytes + this.lineBytes;
    }

    key(key) {
        const code = key.codePointAt(0);
        if (code === 0x0d || code === 0x0a) {
            if (this.typedAhead >= TYPED_AHEAD) return;
            this.echo("\r\n");
            this.endLine("\n", "\n");
        } else if (code === 0x7f) {
            this.erase(1);
        } else if (code === 0x15) {
            this.erase(this.line.length);
        } else if (code === 0x17) {
            this.erase(this.wordLength());
        } else if (code === 0x04) {
            this.endLine("", "");
        } else if (code === 0x03) {
            this.echo("^C");
            this.listener?.ended("^C");
            this.line = [];
            this.ready = [];
            this.readyBytes = 0;
            this.lineBytes = 0;
            this.interrupted = true;
        } else if (this.line.length < MAX_LINE && this.typedAhead + utf8Length(key) < TYPED_AHEAD) {
            this.type(key);
        }
    }

    type(key) {
        const before = this.column;
        if (takesNoColumn(key)) this.show(encoder.encode(key));
        else this.echo(echoOf(key));
        const width = (this.column - before + COLUMNS) % COLUMNS;
        this.line.push({ key, width });
        this.lineBytes += utf8Length(key);
        this.listener?.typing(this.lineEcho());
    }

    // Moves back over the echo of the last n characters and blanks it. The cursor may
    // stand at column 0 after the wrap or after the last column of a full row; either
    // way the terminal's Backspace goes back to that last column.
    erase(n) {
        if (n === 0 || this.line.length === 0) return;
        for (let i = 0; i < n && this.line.length > 0; ++i) {
            const { key, width } = this.line.pop();
            this.lineBytes -= utf8Length(key);
            this.show(encoder.encode((key === "\t" ? "\b" : "\b \b").repeat(width)));
            this.column = (this.column - width + COLUMNS) % COLUMNS;
        }
        this.listener?.typing(this.lineEcho());
    }

    lineEcho() {
        return this.line.map((c) => echoOf(c.key)).join("");
    }

    wordLength() {
        let n = this.line.length;
        while (n > 0 && this.line[n - 1].key === " ") --n;
        while (n > 0 && this.line[n - 1].key !== " ") --n;
        return this.line.length - n;
    }

    endLine(end, echo) {
        const text = this.line.map((c) => c.key).join("") + end;
        this.listener?.ended(echo);
        this.line = [];
        this.lineBytes = 0;
        const bytes = encoder.encode(text);
        this.ready.push(bytes);
        this.readyBytes += Math.max(1, bytes.length);
    }

    // The program's read: a promise of at most `size` bytes, an empty array at the end of
    // the input, or null when the interrupt key was pressed.
    read(size) {
        return new Promise((resolve) => {
            this.waiting = { size, resolve };
            this.deliver();
        });
    }

    deliver() {
        if (this.waiting === null) return;
        const { size, resolve } = this.waiting;
        if (this.interrupted) {
            this.interrupted = false;
            this.waiting = null;
            resolve(null);
        } else if (this.ready.length > 0) {
            const chunk = this.ready[0];
            const part = chunk.subarray(0, size);
            if (part.length === chunk.length) {
                this.ready.shift();
                this.readyBytes -= Math.max(1, chunk.length);
            } else {
                this.ready[0] = chunk.subarray(size);
                this.readyBytes -= part.length;
            }
            this.waiting = null;
            resolve(part);
        }
    }

    // The program is left for good: its read is dropped unanswered, with what was typed
    // for it, and what it may still write shows nowhere; nothing holds it any more.
    abandon() {
        this.waiting = null;
        this.ready = [];
        this.line = [];
        this.show = () => {};
        this.listener = null;
    }

    // The program waits for keys, with nothing typed ahead for it.
    get idle() {
        return this.waiting !== null && this.ready.length === 0 && !this.interrupted;
    }
}
