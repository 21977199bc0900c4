// The page's own behaviour beyond the dialogue table, in headless Chromium: what typed
// or pasted controls show, a clean terminal for each run, keys typed while the page
// loads, the transcript, the dialogue in the accessibility tree, a page opened as a file.
// Where a terminal has an answer, the native program at a terminal (native_terminal.mjs) gives it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, resolve } from "node:path";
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
// As on a first visit: the service worker's copy of the site would pass a route by.
async function bypassServiceWorker(page) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.setBypassServiceWorker", { bypass: true });
}

// Requests for the URL pattern wait until the function returned is called.
async function heldRoute(page, pattern) {
    let release;
    const released = new Promise((done) => (release = done));
    await page.route(pattern, async (route) => {
        await released;
        await route.continue();
    });
    return release;
}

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
        const release = await heldRoute(page, "**/vendor/xterm.js");
        await bypassServiceWorker(page);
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

// The focus is in the terminal before the document's load can end: the list of programs,
// held here, may arrive after it (a screen reader that finds a load ended with the focus
// elsewhere reads the page from the top, and takes the keys typed next for its own).
test("the terminal has the focus before the list of programs arrives, and the keys typed then", async () => {
    const dialogue = { program: "addition", ahead: "2\r3\r", steps: [] };
    const native = await nativeDialogue(nativeBin, dialogue);
    await withPage(async (terminal, page) => {
        const release = await heldRoute(page, "**/programs.json");
        await bypassServiceWorker(page);
        await page.goto(url("addition"), { waitUntil: "commit" });
        await page.waitForFunction(() => document.activeElement?.matches("#terminal textarea"));
        for (const press of ["2", "Enter", "3", "Enter"]) await page.keyboard.press(press);
        assert.equal(await page.evaluate(() => window.consoleWaiting()), false, "the program started before its list came");
        release();
        await talk(terminal, [], await terminal.settle());
        assert.deepEqual(await terminal.screen(), native.screen);
        assert.equal(await terminal.exitCode(), native.exit);
    });
});

test("a name that is no program's gets the list of programs, the terminal gone", async () => {
    for (const name of ["nosuch", "addition_", "../addition", "addition.js"]) {
        await withPage(async (terminal, page) => {
            await page.goto(`${site.origin}/index.html?run=${encodeURIComponent(name)}`);
            await page.waitForSelector("#list", { state: "visible" });
            assert.ok(await page.isHidden("#run"), name);
            assert.equal(await page.title(), "Упражнения · Exercises", name);
            assert.equal(await page.locator("#programs tr").count(), 11, name);
        });
    }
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
    test("the whole dialogue in a log that is not announced; the program's output announced as it comes", async () => {
        await withPage(async (terminal, page) => {
            assert.ok(await terminal.open(url("addition")));
            // The opening line and the prompt, written at once, are one announcement.
            const [opening, prompt] = (await terminal.screen()).filter((row) => row !== "");
            await page.waitForFunction(() => document.getElementById("announcements").childElementCount > 0);
            // Each announcement from now on, as it is added (the region keeps only the last).
            await page.evaluate(() => {
                const region = document.getElementById("announcements");
                window.announcedSoFar = [...region.children].map((a) => a.textContent);
                new MutationObserver((changes) => {
                    for (const change of changes) for (const node of change.addedNodes) window.announcedSoFar.push(node.textContent);
                }).observe(region, { childList: true });
            });
            const announced = () => page.evaluate(() => [...window.announcedSoFar]);
            assert.deepEqual(await announced(), [`${opening}\n${prompt}`]);
            for (const [step, announcement] of [["2\r", "b="], ["3", null], ["\r", null]]) {
                const before = await announced();
                await terminal.send(step);
                if (announcement) await page.waitForFunction((n) => window.announcedSoFar.length > n, before.length);
                const log = await accessibleRows(page, "log");
                const screen = (await terminal.screen()).filter((row) => row !== "");
                assert.deepEqual(log.rows, screen, JSON.stringify(step));
                assert.equal(await page.evaluate(() => document.getElementById("dialogue").ariaLive), "off");
                assert.ok(log.name);
                // Only what the program wrote: the typed keys are the screen reader's own echo.
                const now = await announced();
                assert.deepEqual(now.slice(0, before.length), before);
                if (announcement) assert.equal(now.at(-1), announcement, JSON.stringify(step));
                assert.ok(now.slice(before.length).every((a) => !a.includes("3") && a.trim() !== ""), JSON.stringify(now));
            }
            const region = await page.evaluate(() => {
                const element = document.getElementById("announcements");
                return { live: element.ariaLive, relevant: element.ariaRelevant, named: element.hasAttribute("aria-label") };
            });
            assert.deepEqual(region, { live: "polite", relevant: "additions", named: false }); // a name is said before each one
            await talk(terminal, [], true);
            // The end, said as a phrase (with the program's last output, if any).
            await page.waitForFunction(() => window.announcedSoFar.at(-1).includes("exit code"));
            const last = (await announced()).at(-1).split("\n");
            assert.equal(await page.evaluate(() => document.getElementById("announcements").childElementCount), 1);
            assert.equal(last.at(-1), `Код завершения exit code: ${await terminal.exitCode()}`);
        });
    });

    test("a run-time error is announced once, as the program's output", async () => {
        await withPage(async (terminal, page) => {
            assert.ok(await terminal.open(url("addition")));
            await talk(terminal, ["2\r", "12x\r"], true);
            const error = await terminal.runError();
            assert.match(error, /^Runtime error 106 /);
            const announced = await page.evaluate(() => document.getElementById("announcements").lastElementChild.textContent);
            assert.equal(announced, `${error}\nКод завершения exit code: 106`);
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

describe("a zero-width character typed takes no column: erasing never reaches the prompt", () => {
    const characters = [
        ["a right-to-left override (U+202E)", "\u202e"],
        ["a zero-width space (U+200B)", "\u200b"],
        ["a zero-width joiner (U+200D)", "\u200d"],
        ["a byte order mark (U+FEFF)", "\ufeff"],
        ["a combining acute accent (U+0301)", "\u0301"],
    ];
    // Then the line typed anew, which the native program sees alone.
    const erasers = [
        ["Ctrl-U", (page) => page.keyboard.press("Control+u")],
        ["Backspace twice", async (page) => {
            await page.keyboard.press("Backspace");
            await page.keyboard.press("Backspace");
        }],
    ];
    for (const [what, character] of characters) {
        for (const [eraser, erase] of erasers) {
            test(`${what}, then ${eraser}`, async () => {
                const native = await nativeDialogue(nativeBin, { program: "addition", steps: ["7\r", "3\r"] });
                await withPage(async (terminal, page) => {
                    assert.ok(await terminal.open(url("addition")));
                    await page.keyboard.insertText("5" + character);
                    await erase(page);
                    await talk(terminal, ["7\r", "3\r"], await terminal.settle());
                    assert.deepEqual(await terminal.screen(), native.screen);
                    assert.equal(await terminal.exitCode(), native.exit);
                });
            });
        }
    }
});

// The longest pause of the page's event loop while `action` runs in it, in milliseconds,
// measured in the page by a chain of short timers; then `settled` is awaited in the page.
async function longestPause(page, action, settled) {
    await page.evaluate(() => {
        window.pauses = { longest: 0, last: performance.now() };
        const tick = () => {
            const now = performance.now();
            window.pauses.longest = Math.max(window.pauses.longest, now - window.pauses.last);
            window.pauses.last = now;
            window.pauses.timer = setTimeout(tick, 4);
        };
        tick();
    });
    await page.evaluate(action);
    await page.waitForFunction(settled);
    // A few more ticks, so that a pause still under way counts.
    await page.evaluate(() => new Promise((done) => setTimeout(done, 50)));
    return page.evaluate(() => {
        clearTimeout(window.pauses.timer);
        return window.pauses.longest;
    });
}

test("a paste of 20,000 lines keeps the page answering, and the log bounded", async () => {
    await withPage(async (terminal, page) => {
        assert.ok(await terminal.open(url("matrixprint")));
        const longest = await longestPause(
            page,
            () => {
                const data = new DataTransfer();
                data.setData("text/plain", "10\n".repeat(20_000));
                const event = new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true });
                document.querySelector("#terminal textarea").dispatchEvent(event);
            },
            () => document.getElementById("exit-code").textContent !== "" || window.consoleWaiting(),
        );
        assert.ok(longest < 200, `the page stood still for ${longest} ms`);
        const rows = await page.evaluate(() => document.getElementById("dialogue").childElementCount);
        assert.ok(rows <= 1025, `the log keeps ${rows} rows`);
    });
});

// The site served from SITE_DIR with the index page held after its head's first script,
// as a slow link shows only the title for a while: release() sends the rest.
async function heldIndex() {
    const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".json": "application/json", ".wasm": "application/wasm" };
    let release;
    const released = new Promise((done) => (release = done));
    const server = createServer(async (request, response) => {
        const path = new URL(request.url, "http://x").pathname;
        let body;
        try {
            body = readFileSync(join(site.dir, path === "/" ? "index.html" : path));
        } catch {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { "content-type": types[extname(path)] ?? "application/octet-stream", "cache-control": "no-store" });
        if (path !== "/index.html") return response.end(body);
        const text = body.toString();
        const held = text.indexOf("</script>") + "</script>".length;
        response.write(text.slice(0, held));
        await released;
        response.end(text.slice(held));
    });
    await new Promise((done) => server.listen(0, "127.0.0.1", done));
    return { origin: `http://127.0.0.1:${server.address().port}`, release, close: () => server.close() };
}

test("keys typed and text pasted while only the page's title shows are kept, in order", async () => {
    const dialogue = { program: "addition", ahead: "2\r3\r", steps: [] };
    const native = await nativeDialogue(nativeBin, dialogue);
    const held = await heldIndex();
    try {
        await withPage(async (terminal, page) => {
            await page.goto(`${held.origin}/index.html?run=addition`, { waitUntil: "commit" });
            await page.waitForFunction(() => document.title !== "");
            for (const press of ["2", "Enter"]) await page.keyboard.press(press);
            await page.evaluate(() => {
                const data = new DataTransfer();
                data.setData("text/plain", "3\n");
                document.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
            });
            assert.equal(await page.evaluate(() => document.body), null, "the page came too early");
            held.release();
            await page.waitForFunction(() => typeof window.consoleScreen === "function");
            await talk(terminal, [], await terminal.settle());
            assert.deepEqual(await terminal.screen(), native.screen);
            assert.equal(await terminal.exitCode(), native.exit);
        });
    } finally {
        held.release();
        held.close();
    }
});

test("Ctrl+V pastes into the terminal, as the browser's paste does", async () => {
    const text = "1\n-3\n2\n";
    const screens = [];
    // As Ctrl+Shift+V and the context menu paste: the browser's paste event.
    await withPage(async (terminal, page) => {
        assert.ok(await terminal.open(url("quadratic")));
        await page.evaluate((text) => {
            const data = new DataTransfer();
            data.setData("text/plain", text);
            const event = new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true });
            document.querySelector("#terminal textarea").dispatchEvent(event);
        }, text);
        await talk(terminal, [], await terminal.settle());
        screens.push(await terminal.screen());
    });
    await withPage(async (terminal, page) => {
        await page.context().grantPermissions(["clipboard-read", "clipboard-write"], { origin: site.origin });
        assert.ok(await terminal.open(url("quadratic")));
        await page.evaluate((text) => navigator.clipboard.writeText(text), text);
        await page.keyboard.press("Control+v");
        await talk(terminal, [], await terminal.settle());
        screens.push(await terminal.screen());
        assert.equal(await terminal.exitCode(), 0);
    });
    assert.deepEqual(screens[1], screens[0]);
    assert.ok(screens[1].includes("x2= 2.0000000000E+00"), "the three lines did not answer the prompts");
});

test("run again lets go of the program it leaves", async () => {
    // Each WebAssembly instance the page makes, held weakly.
    const watchInstances = () => {
        window.instances = [];
        for (const name of ["instantiate", "instantiateStreaming"]) {
            const original = WebAssembly[name];
            WebAssembly[name] = async (...args) => {
                const made = await original.apply(WebAssembly, args);
                window.instances.push(new WeakRef(made.instance ?? made));
                return made;
            };
        }
    };
    await withPage(async (terminal, page) => {
        assert.ok(await terminal.open(url("addition")));
        await terminal.send("2\r"); // left waiting
        for (let i = 0; i < 4; ++i) assert.ok(await terminal.runAgain());
        await talk(terminal, ["2\r", "3\r"], true); // ended
        assert.ok(await terminal.runAgain());
        const cdp = await page.context().newCDPSession(page);
        await cdp.send("HeapProfiler.enable");
        await cdp.send("HeapProfiler.collectGarbage");
        await cdp.detach();
        const { made, alive } = await page.evaluate(() => ({ made: window.instances.length, alive: window.instances.filter((i) => i.deref()).length }));
        assert.equal(made, 6);
        assert.equal(alive, 1);
    }, watchInstances);
});

test("a loader and a WebAssembly of two builds offer a reload, never an error", async () => {
    await withPage(async (terminal, page) => {
        // As if a new build took over between the two: a WebAssembly whose build imports a
        // function this loader lacks, "a"."g" (the magic and version, a type section with
        // one function type, an import section with that function).
        const other = Uint8Array.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 2, 7, 1, 1, 0x61, 1, 0x67, 0, 0]);
        await bypassServiceWorker(page);
        await page.route("**/programs/addition.wasm", (route) =>
            route.fulfill({ contentType: "application/wasm", body: Buffer.from(other) }),
        );
        await page.goto(url("addition"));
        await page.waitForSelector("#new-version", { state: "visible" });
        assert.equal(await page.evaluate(() => document.getElementById("exit-code").textContent), "");
    });
});
