// The page's line discipline under Node, where a table of typed keys can be checked
// against what the program reads and what the screen is sent: the input typed ahead is
// bounded as a terminal's is, and a zero-width character is erased without a column.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { LineDiscipline, TYPED_AHEAD } from "../site/line_discipline.js";

// A discipline whose screen is a string; read() gives all the program can read now.
function discipline() {
    const decoder = new TextDecoder("utf-8", { ignoreBOM: true }); // a zero-width no-break space is text here
    const shown = { text: "" };
    const line = new LineDiscipline((bytes) => (shown.text += decoder.decode(bytes)));
    const readAll = async () => {
        let text = "";
        while (line.ready.length > 0) text += decoder.decode(await line.read(4096));
        return text;
    };
    return { line, shown, readAll };
}

describe("typed-ahead input keeps a terminal's 4 KiB", () => {
    const cases = [
        // 1365 lines fill 4095 bytes; of the next only its end still goes in.
        { name: "20,000 short lines", keys: "10\r".repeat(20_000), read: "10\n".repeat(1365) + "\n" },
        { name: "20,000 empty lines", keys: "\r".repeat(20_000), read: "\n".repeat(TYPED_AHEAD) },
        // The last byte is kept for the line's end.
        { name: "one long line, then Enter", keys: "7".repeat(5000) + "\r", read: "7".repeat(TYPED_AHEAD - 1) + "\n" },
        { name: "Cyrillic by its UTF-8 length", keys: "ы".repeat(3000) + "\r", read: "ы".repeat((TYPED_AHEAD - 2) / 2) + "\n" },
        // Ctrl-C drops what was typed ahead, and the room is there again.
        { name: "Ctrl-C empties it", keys: "7".repeat(5000) + "\x03" + "5\r", read: "5\n" },
    ];
    for (const { name, keys, read } of cases) {
        test(name, async () => {
            const { line, shown, readAll } = discipline();
            line.input(keys);
            assert.ok(line.typedAhead <= TYPED_AHEAD);
            line.interrupted = false; // the program had not asked yet when Ctrl-C came
            assert.equal(await readAll(), read);
            // What was dropped was never echoed either.
            assert.ok(shown.text.length <= TYPED_AHEAD + read.split("\n").length + 2);
        });
    }

    test("once read, the room is there again", async () => {
        const { line, readAll } = discipline();
        line.input("1\r".repeat(5000));
        assert.equal(await readAll(), "1\n".repeat(TYPED_AHEAD / 2));
        line.input("2\r");
        assert.equal(await readAll(), "2\n");
    });
});

describe("a zero-width character takes no column", () => {
    for (const character of ["\u202e", "\u200b", "\u0301", "\ufeff"]) {
        test(`U+${character.codePointAt(0).toString(16).toUpperCase().padStart(4, "0")}`, async () => {
            const { line, shown, readAll } = discipline();
            line.output(new TextEncoder().encode("a="));
            line.input("5" + character + "\x15");
            // The echo of 5 and the character, then one column erased: never the "=".
            assert.equal(shown.text, "a=5" + character + "\b \b");
            line.input("7\r");
            assert.equal(await readAll(), "7\n");
        });
    }
});
