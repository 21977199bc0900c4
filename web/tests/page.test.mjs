// The page's own behaviour beyond the dialogue table, in headless Chromium: what typed
// or pasted controls show, a clean terminal for each run, keys typed while the page
// loads, the transcript, the dialogue in the accessibility tree, a page opened as a file.
// Where a terminal has an answer, the native program at a terminal (tmux) gives it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { describe, test } from "node:test";
import { launchBrowser, PageTerminal } from "./browser.mjs";
import { nativeDialogue, talk } from "./native_dialogue.mjs";
import { servedSite } from "./served_site.mjs";

const site = servedSite(launchBrowser);
const { nativeBin } = site;

const url = site.url;

async function withPage(body, init = null) {
    const page = await site.browser.context.newPage();
    if (init) await page.addInitScript(init);
    const terminal = new PageTerminal(page);
    try {
        await body(terminal, page);
        assert.deepEqual(terminal.errors, []);
    } finally {
        await page.close();
    }
}

// What the program writes first, from the native program with its output redirected.
function firstLine(program) {
    return execFileSync("sh", ["-c", `printf '' | '${nativeBin}/${program}' | iconv -f cp866`], { encoding: "utf8" }).split("\r\n")[0];
}

describe("typed and pasted controls show what they show at a terminal, and change nothing", () => {
    const texts = [
        ["an OSC introducer (U+009D)", "1\u009d2"],
        ["a DCS introducer (U+0090)", "1\u0090x"],
        ["an SOS introducer (U+0098)", "\u0098ab"],
        ["a CSI introducer (U+009B)", "\u009b2J"],
        ["other C1 controls", "\u0080\u0085\u009c\u009f5"],
        ["escape sequences", "\u001b[2J\u001b]0;x\u0007\u001bc\u001bP1"],
    ];
    const ways = {
        "from an input method": (page, text) => page.keyboard.insertText(text),
        pasted: (page, text) =>
            page.evaluate((text) => {
                const data = new DataTransfer();
                data.setData("text/plain", text);
                const event = new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true });
                document.querySelector("#terminal textarea").dispatchEvent(event);
            }, text),
    };
    for (const [what, text] of texts) {
        for (const [way, put] of Object.entries(ways)) {
            test(`${what}, ${way}`, async () => {
                const native = await nativeDialogue(nativeBin, { program: "addition", steps: [text + "\r"] });
                await withPage(async (terminal, page) => {
                    assert.ok(await terminal.open(url("addition")));
                    await put(page, text);
                    await talk(terminal, ["\r"], true);
                    assert.deepEqual(await terminal.screen(), native.screen);
                    assert.equal(await terminal.exitCode(), native.exit);
                });
            });
        }
    }
});

describe("run again starts on a clean terminal, whatever the last run left", () => {
    // The page's terminal widget, caught as the page makes it.
    const catchTerminal = () => {
        let made;
        Object.defineProperty(window, "Terminal", {
            configurable: true,
            get: () => made,
            set(widget) {
                made = class extends widget {
                    constructor(...options) {
                        super(...options);
                        window.terminalWidget = this;
                    }
                };
            },
        });
    };
    const leftovers = [
        ["an unterminated OSC", [...Buffer.from("\x1b]0;title")]],
        ["an unterminated DCS", [...Buffer.from("\x1bP1;")]],
        ["an unterminated SOS", [...Buffer.from("\x1bX")]],
        ["a CSI cut short", [...Buffer.from("\x1b[3")]],
        ["a raw U+009D", [...Buffer.from("\u009d")]],
        ["a raw U+0090", [...Buffer.from("\u0090")]],
        ["a raw U+0098", [...Buffer.from("\u0098")]],
        ["a UTF-8 sequence cut short", [0xe2, 0x82]],
    ];
    const dialogue = { program: "addition", steps: ["2\r", "3\r"] };
    for (const [what, bytes] of leftovers) {
        test(what, async () => {
            const native = await nativeDialogue(nativeBin, dialogue);
            await withPage(async (terminal, page) => {
                assert.ok(await terminal.open(url("addition")));
                await page.evaluate((bytes) => new Promise((done) => window.terminalWidget.write(new Uint8Array(bytes), done)), bytes);
                await talk(terminal, dialogue.steps, await terminal.runAgain());
                assert.deepEqual(await terminal.screen(), native.screen);
                assert.equal(await terminal.exitCode(), native.exit);
            }, catchTerminal);
        });
    }
});

test("consoleScreen() keeps no trailing blank of an erased character", async () => {
    await withPage(async (terminal, page) => {
        assert.ok(await terminal.open(url("addition")));
        for (const step of ["45\x7f", "6 7\x7f\x7f", "\t\x7f"]) {
            await terminal.send(step);
            const rows = await page.evaluate(() => consoleScreen());
            assert.equal(rows.length, 25);
            assert.deepEqual(rows.filter((row) => / $/.test(row)), [], JSON.stringify(step));
        }
    });
});

test("keys typed while the terminal loads are kept, in order", async () => {
    const dialogue = { program: "addition", ahead: "2\r3\r", steps: [] };
    const native = await nativeDialogue(nativeBin, dialogue);
    await withPage(async (terminal, page) => {
        let release;
        const released = new Promise((done) => (release = done));
        await page.route("**/vendor/xterm.js", async (route) => {
            await released;
            await route.continue();
        });
        // As on a first visit: the service worker's copy of the site would pass the route by.
        const cdp = await page.context().newCDPSession(page);
        await cdp.send("Network.enable");
        await cdp.send("Network.setBypassServiceWorker", { bypass: true });
        await page.goto(url("addition"), { waitUntil: "commit" });
        await page.waitForSelector("#loading", { state: "visible" });
        for (const press of ["2", "Enter", "3", "Enter"]) await page.keyboard.press(press);
        assert.equal(await page.evaluate(() => typeof window.consoleScreen), "undefined", "the terminal came too early");
        release();
        await talk(terminal, [], await terminal.settle());
        assert.deepEqual(await terminal.screen(), native.screen);
        assert.equal(await terminal.exitCode(), native.exit);
        assert.ok(await page.isHidden("#loading"));
    });
});

describe("the transcript is the dialogue's text as the screen shows it", () => {
    const two = (n) => String(n).padStart(2, "0");
    const minute = (t) => `${t.getFullYear()}-${two(t.getMonth() + 1)}-${two(t.getDate())}-${two(t.getHours())}${two(t.getMinutes())}`;
    const cases = [
        { name: "a finished dialogue", program: "quadratic", steps: ["1\r", "-3\r", "2\r"], finish: true },
        { name: "a dialogue under way", program: "addition", steps: ["2\r", "3"], finish: false },
        { name: "a dialogue longer than the screen", program: "addition", steps: ["\r".repeat(40) + "2\r", "3\r"], finish: true },
    ];
    for (const { name, program, steps, finish } of cases) {
        test(name, async () => {
            await withPage(async (terminal, page) => {
                let running = await terminal.open(url(program));
                if (finish) await talk(terminal, steps, running);
                else for (const step of steps) running = await terminal.send(step);
                const earliest = new Date();
                const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save-transcript")]);
                const latest = new Date();
                assert.ok([earliest, latest].map((t) => `${program}-${minute(t)}.txt`).includes(download.suggestedFilename()));
                const text = readFileSync(await download.path(), "utf8");
                assert.ok(text.endsWith("\r\n"));
                const rows = text.split("\r\n").slice(0, -1);
                const screen = await page.evaluate(() => consoleScreen());
                while (screen.at(-1) === "") screen.pop();
                assert.deepEqual(rows.slice(-screen.length), screen);
                assert.equal(rows[0], firstLine(program).slice(0, 80).trimEnd());
                assert.ok(rows.length >= screen.length);
                assert.deepEqual(rows.filter((row) => / $/.test(row)), []);
            });
        });
    }
});

// The nodes of the accessibility tree under the first of `role`, as text: each child's text.
async function accessibleRows(page, role) {
    const cdp = await page.context().newCDPSession(page);
    try {
        const { nodes } = await cdp.send("Accessibility.getFullAXTree");
        const byId = new Map(nodes.map((node) => [node.nodeId, node]));
        const text = (node) =>
            node.role?.value === "StaticText" ? node.name.value : (node.childIds ?? []).map((id) => text(byId.get(id))).join("");
        const found = nodes.find((node) => node.role?.value === role);
        assert.ok(found, `no ${role} in the accessibility tree`);
        const properties = Object.fromEntries((found.properties ?? []).map((p) => [p.name, p.value.value]));
        return { name: found.name?.value, properties, rows: (found.childIds ?? []).map((id) => text(byId.get(id))) };
    } finally {
        await cdp.detach();
    }
}

describe("the dialogue reaches assistive technology", () => {
    test("output as it comes and the line being typed, in a polite live log", async () => {
        await withPage(async (terminal, page) => {
            assert.ok(await terminal.open(url("addition")));
            for (const step of ["2\r", "3", "\r"]) {
                await terminal.send(step);
                const log = await accessibleRows(page, "log");
                const screen = (await terminal.screen()).filter((row) => row !== "");
                assert.deepEqual(log.rows, screen, JSON.stringify(step));
                assert.equal(log.properties.live, "polite");
                assert.equal(log.properties.relevant, "additions");
                assert.ok(log.name);
            }
            await talk(terminal, [], true);
            const status = await accessibleRows(page, "status");
            assert.match(status.rows.join(""), new RegExp(`${await terminal.exitCode()}`));
        });
    });

    test("a line wrapped on the screen is one row of the log", async () => {
        await withPage(async (terminal, page) => {
            assert.ok(await terminal.open(url("quadratic")));
            const log = await accessibleRows(page, "log");
            assert.equal(log.rows[0], firstLine("quadratic"));
        });
    });

    test("run again starts the log afresh", async () => {
        await withPage(async (terminal, page) => {
            assert.ok(await terminal.open(url("addition")));
            await terminal.send("2\r");
            assert.ok(await terminal.runAgain());
            const log = await accessibleRows(page, "log");
            assert.deepEqual(log.rows, (await terminal.screen()).filter((row) => row !== ""));
        });
    });
});

describe("a page opened as a file", () => {
    for (const query of ["", "?run=addition"]) {
        test(`says how to serve it (${query || "the index"})`, async () => {
            const page = await site.browser.context.newPage();
            try {
                await page.goto(`file://${resolve(site.dir)}/index.html${query}`);
                await page.waitForSelector("#served-only", { state: "visible" });
                assert.match(await page.textContent("#served-only"), /node web\/serve\.mjs/);
                assert.ok(await page.isHidden("#loading"));
                assert.ok(await page.isHidden("#run"));
            } finally {
                await page.close();
            }
        });
    }

    test("served, it says nothing of the kind", async () => {
        await withPage(async (terminal, page) => {
            assert.ok(await terminal.open(url("addition")));
            assert.ok(await page.isHidden("#served-only"));
        });
    });
});
