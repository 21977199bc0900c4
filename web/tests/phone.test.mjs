// The page on phones and tablets, in Chromium's mobile emulation with touch: the terminal
// fits the width, and the dialogues typed through an on-screen keyboard's ways of
// entering text into the input line give the native program's screen at a terminal.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { PageTerminal } from "./browser.mjs";
import { presses } from "./keys.mjs";
import { devices, launchEmulator } from "./mobile.mjs";
import { nativeDialogue, talk } from "./native_dialogue.mjs";
import { servedSite } from "./served_site.mjs";

const site = servedSite(launchEmulator);
const { nativeBin } = site;

// How an on-screen keyboard puts text into the focused field, through the browser's own
// input machinery (CDP), each key's events in one task.
const keyboards = {
    "key events": (page) => (text) => page.keyboard.type(text),
    "inserted text": (page, cdp) => async (text) => {
        for (const c of text) await cdp.send("Input.insertText", { text: c });
    },
    "composition, then the word committed": (page, cdp) => async (text) => {
        const word = [...text];
        for (let n = 1; n <= word.length; ++n) {
            const part = word.slice(0, n).join("");
            await cdp.send("Input.imeSetComposition", { text: part, selectionStart: part.length, selectionEnd: part.length });
        }
        await cdp.send("Input.insertText", { text });
    },
    "keyCode 229 with the text": (page, cdp) => async (text) => {
        for (const c of text) {
            await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", windowsVirtualKeyCode: 229, key: "Unidentified", text: c, unmodifiedText: c });
            await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", windowsVirtualKeyCode: 229, key: "Unidentified" });
        }
    },
};

// Types a step (keys.mjs) as a phone does: text by the keyboard, Enter and Backspace as
// keys, Ctrl-C and Ctrl-D on the page's buttons.
class PhoneTerminal extends PageTerminal {
    constructor(page, put) {
        super(page);
        this.put = put;
    }

    async send(step) {
        for (const press of presses(step)) {
            if (typeof press === "string") await this.put(press);
            else if (press.ctrl) await this.page.tap(`#key-ctrl-${press.key}`);
            else await this.page.keyboard.press(press.key);
        }
        return this.settle();
    }
}

async function withPhone(device, keyboard, body) {
    const context = await site.browser.newContext(devices[device]);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const terminal = new PhoneTerminal(page, keyboards[keyboard](page, cdp));
    try {
        await body(terminal, page, cdp);
        assert.deepEqual(terminal.errors, []);
    } finally {
        await context.close();
    }
}

const url = site.url;

async function openOnPhone(terminal) {
    const running = await terminal.open(url(terminal.program));
    await terminal.page.tap("#terminal"); // opens the keyboard, for the input line
    assert.equal(await terminal.page.evaluate(() => document.activeElement.id), "line");
    return running;
}

describe("dialogues typed on a phone's keyboard give the native screen", () => {
    const dialogues = [
        { program: "quadratic", steps: ["1\r", "-3\r", "2\r"] },
        { program: "addition", steps: ["12\x7f\x7f7\r", "40\x7f\r"] },
        { program: "addition", steps: ["5ы\x7f\r", "2ж\r"] },
        { program: "derivative", steps: ["7\x04", "\r"] },
        { program: "quadratic", steps: ["1\r", "-3\r", "2\r", "12\x03"] },
        { program: "addition", steps: ["\x04"] },
    ];
    for (const device of ["phone", "tablet"]) {
        for (const keyboard of Object.keys(keyboards)) {
            for (const dialogue of dialogues) {
                test(`${device}, ${keyboard}: ${dialogue.program} ${JSON.stringify(dialogue.steps)}`, async () => {
                    const native = await nativeDialogue(nativeBin, dialogue);
                    await withPhone(device, keyboard, async (terminal) => {
                        terminal.program = dialogue.program;
                        await talk(terminal, dialogue.steps, await openOnPhone(terminal));
                        assert.deepEqual(await terminal.screen(), native.screen);
                        assert.equal(await terminal.exitCode(), native.exit);
                    });
                });
            }
        }
    }
});

describe("a keyboard's later edits of the line count as the line it leaves", () => {
    // Each edit: text to put in, {back: n} Backspaces (deleteContentBackward), or
    // {replace: [from, to], text} for a suggestion taken for the word being typed.
    const edits = [
        { name: "a suggestion replaces the word", edits: ["12"], then: { replace: [0, 2], text: "17" }, line: "17", rest: ["3\r"] },
        { name: "a suggestion replaces the second word", edits: ["3 4"], then: { replace: [2, 3], text: "45" }, line: "3 45", rest: ["3\r"] },
        // The second space of two never reaches the field: the first is taken back for ". ".
        { name: "a double space becomes a full stop", edits: ["5", " ", { back: 1 }], then: { replace: [1, 1], text: ". " }, line: "5. ", rest: [] },
        { name: "a Cyrillic word corrected", edits: ["прмер"], then: { replace: [0, 5], text: "пример" }, line: "пример", rest: [] },
    ];
    for (const { name, edits: steps, then, line, rest } of edits) {
        test(name, async () => {
            const native = await nativeDialogue(nativeBin, { program: "addition", steps: [line + "\r", ...rest] });
            await withPhone("phone", "composition, then the word committed", async (terminal, page, cdp) => {
                terminal.program = "addition";
                assert.ok(await openOnPhone(terminal));
                for (const step of steps) {
                    if (typeof step === "string") await terminal.put(step);
                    else for (let i = 0; i < step.back; ++i) await page.keyboard.press("Backspace");
                }
                // The keyboard marks the word it replaces, then commits the suggestion over it.
                await page.evaluate(([from, to]) => document.getElementById("line").setSelectionRange(from, to), then.replace);
                await cdp.send("Input.insertText", { text: then.text });
                assert.equal(await page.inputValue("#line"), line);
                await talk(terminal, ["\r", ...rest], true);
                assert.deepEqual(await terminal.screen(), native.screen);
                assert.equal(await terminal.exitCode(), native.exit);
            });
        });
    }
});

describe("the terminal fits the width; the page never scrolls sideways", () => {
    for (const device of Object.keys(devices)) {
        test(device, async () => {
            await withPhone(device, "key events", async (terminal, page) => {
                assert.ok(await terminal.open(url("quadratic")));
                const m = await page.evaluate(() => {
                    const screen = document.querySelector("#terminal .xterm-screen");
                    const box = document.getElementById("terminal-box");
                    return {
                        page: document.documentElement.scrollWidth - document.documentElement.clientWidth,
                        room: box.clientWidth,
                        needs: box.scrollWidth,
                        font: parseFloat(getComputedStyle(document.querySelector("#terminal .xterm-rows")).fontSize),
                    };
                });
                assert.equal(m.page, 0, "the page scrolls sideways");
                assert.ok(m.font >= 6 && m.font <= 16, `font ${m.font}`);
                // Narrower than the terminal at its smallest font, only its box scrolls.
                // (A phone held sideways with its keyboard up has the smallest font for its height.)
                if (devices[device].viewport.width >= 300) assert.ok(m.needs <= m.room, `the terminal needs ${m.needs} of ${m.room}`);
                else assert.ok(m.font === 6 && m.needs > m.room);
            });
        });
    }
});

describe("lines put into the input line at once answer a prompt each", () => {
    const ways = {
        // A keyboard's commit (voice input, a clipboard suggestion) with its line ends.
        "committed by the keyboard": (page, cdp, text) => cdp.send("Input.insertText", { text }),
        pasted: (page, cdp, text) =>
            page.evaluate((text) => {
                const data = new DataTransfer();
                data.setData("text/plain", text);
                const event = new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true });
                document.getElementById("line").dispatchEvent(event);
            }, text),
    };
    const texts = [
        { text: "1\n-3\n2\n", rest: "" },
        { text: "1\r\n-3\r\n2", rest: "2" }, // the last line stays in the field
    ];
    // As on the desktop: the lines pasted into the terminal, then the rest typed and Enter.
    async function desktop(text, rest) {
        const context = await site.browser.newContext({ viewport: { width: 1000, height: 760 } });
        try {
            const terminal = new PageTerminal(await context.newPage());
            assert.ok(await terminal.open(url("quadratic")));
            await terminal.page.evaluate((text) => {
                const data = new DataTransfer();
                data.setData("text/plain", text);
                const event = new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true });
                document.querySelector("#terminal textarea").dispatchEvent(event);
            }, text.slice(0, text.length - rest.length));
            await talk(terminal, [rest + "\r"], await terminal.settle());
            return { screen: await terminal.screen(), exit: await terminal.exitCode() };
        } finally {
            await context.close();
        }
    }
    for (const [way, put] of Object.entries(ways)) {
        for (const { text, rest } of texts) {
            test(`${way}: ${JSON.stringify(text)}`, async () => {
                const native = await desktop(text, rest);
                assert.ok(native.screen.includes("x2= 2.0000000000E+00"));
                await withPhone("phone", "inserted text", async (terminal, page, cdp) => {
                    terminal.program = "quadratic";
                    assert.ok(await openOnPhone(terminal));
                    await put(page, cdp, text);
                    assert.equal(await page.inputValue("#line"), rest);
                    await talk(terminal, ["\r"], await terminal.settle());
                    assert.deepEqual(await terminal.screen(), native.screen);
                    assert.equal(await terminal.exitCode(), native.exit);
                });
            });
        }
    }
});

describe("a phone held sideways shows the prompt and the input line together", () => {
    for (const device of ["landscape", "landscape, keyboard up"]) {
        test(device, async () => {
            await withPhone(device, "inserted text", async (terminal, page) => {
                terminal.program = "quadratic";
                for (const step of [null, "1\r", "-3\r"]) {
                    if (step === null) assert.ok(await openOnPhone(terminal));
                    else assert.ok(await terminal.send(step));
                    const seen = await page.evaluate(() => {
                        const view = window.visualViewport;
                        const top = view.offsetTop;
                        const bottom = top + view.height;
                        const rows = [...document.querySelectorAll("#terminal .xterm-rows > div")];
                        const screen = consoleScreen();
                        const promptRow = screen.findLastIndex((row) => row !== "");
                        const inView = (rect) => rect.top >= top - 0.5 && rect.bottom <= bottom + 0.5;
                        const box = document.getElementById("terminal-box").getBoundingClientRect();
                        const prompt = rows[promptRow].getBoundingClientRect();
                        return {
                            prompt: screen[promptRow],
                            // On the screen, and not scrolled out of the terminal's box.
                            promptSeen: inView(prompt) && prompt.top >= box.top - 0.5 && prompt.bottom <= box.bottom + 0.5,
                            lineSeen: inView(document.getElementById("line").getBoundingClientRect()),
                            font: parseFloat(getComputedStyle(document.querySelector("#terminal .xterm-rows")).fontSize),
                        };
                    });
                    assert.match(seen.prompt, /^[abc]=$/);
                    assert.ok(seen.promptSeen, `the prompt ${seen.prompt} is out of sight (font ${seen.font})`);
                    assert.ok(seen.lineSeen, `the input line is out of sight at the prompt ${seen.prompt}`);
                }
            });
        });
    }
});
