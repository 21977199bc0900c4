// The programs in the page, in a browser engine, against the same programs built natively
// at a real terminal (native_terminal.mjs): the same keys give the same 25 rows on the
// screen and the same exit code. SITE_DIR is the built site, NATIVE_BIN the native
// programs, BROWSER_ENGINE the engine (chromium, firefox or webkit; chromium when unset),
// SITE_SERVER the server (site_server.mjs).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { after, before, describe, test } from "node:test";
import { openEngine, PageTerminal } from "./browser.mjs";
import { exampleDialogues, keyDialogues } from "./dialogues.mjs";
import { NativeTerminal } from "./native_terminal.mjs";
import { browserOptions, startSiteServer } from "./site_server.mjs";

const siteDir = process.env.SITE_DIR ?? "build-web/site";
const nativeBin = process.env.NATIVE_BIN ?? "build/bin";
const engineName = process.env.BROWSER_ENGINE ?? "chromium";
const pausesAtMost = 30; // Enter presses after the steps before a program counts as stuck
// A test that hangs fails with its name, long after any loaded machine would have finished.
const limit = { timeout: 300_000 };

let server, browser, origin;

before(async () => {
    for (const need of [`${siteDir}/index.html`, `${nativeBin}/addition`])
        assert.ok(existsSync(need), `${need} is missing: build the site and the native programs first`);
    server = await startSiteServer(siteDir);
    origin = server.origin;
    browser = await openEngine(engineName, browserOptions);
}, limit);

after(async () => {
    await browser?.close();
    await server?.stop();
}, limit);

// Types the steps, then Enter at each pause; the terminal is a NativeTerminal or a
// PageTerminal already started.
async function talk(terminal, steps, running) {
    for (const step of steps) {
        assert.ok(running, `the program ended before "${JSON.stringify(step)}" was typed`);
        running = await terminal.send(step);
    }
    for (let i = 0; running && i < pausesAtMost; ++i) running = await terminal.send("\r");
    assert.ok(!running, "the program still waits after the pauses");
}

async function nativeRun({ program, steps }) {
    const native = new NativeTerminal(`${nativeBin}/${program}`);
    try {
        await talk(native, steps, await native.start());
        return { screen: native.screen(), exit: native.exitCode() };
    } finally {
        native.close();
    }
}

async function newPage() {
    return new PageTerminal(await browser.newTab());
}

async function pageRun(terminal, { program, steps }) {
    await talk(terminal, steps, await terminal.open(`${origin}/index.html?run=${program}`));
    return { screen: await terminal.screen(), exit: await terminal.exitCode() };
}

async function expectSameAsNative(dialogue) {
    const native = await nativeRun(dialogue);
    assert.equal(native.exit, dialogue.exit, "the native program's exit code");
    const terminal = await newPage();
    try {
        const shown = await pageRun(terminal, dialogue);
        assert.deepEqual(shown.screen, native.screen);
        assert.equal(shown.exit, native.exit);
        assert.deepEqual(await terminal.pageErrors(), []);
        return { terminal, shown };
    } finally {
        await terminal.close();
    }
}

describe("the example dialogues show what they show at a terminal", () => {
    for (const dialogue of exampleDialogues) test(dialogue.name, limit, () => expectSameAsNative(dialogue));
});

describe("keys and ends as at a terminal", () => {
    for (const dialogue of keyDialogues) test(dialogue.name, limit, () => expectSameAsNative(dialogue));
});

test("quadratic's long first line wraps at column 80", limit, async () => {
    // The line as the program writes it, from the native program's redirected output.
    const output = execFileSync("sh", ["-c", `printf '1\\n-3\\n2\\n' | ${nativeBin}/quadratic | iconv -f cp866`], {
        encoding: "utf8",
    });
    const first = [...output.split("\r\n")[0]];
    assert.ok(first.length > 80 && first.length <= 160);
    const { shown } = await expectSameAsNative(exampleDialogues[0]);
    assert.deepEqual(shown.screen.slice(0, 2), [first.slice(0, 80).join("").trimEnd(), first.slice(80).join("")]);
});

test("a run-time error shows its report line beside the exit code", limit, async () => {
    const dialogue = keyDialogues.find((d) => d.exit === 200);
    const terminal = await newPage();
    try {
        const shown = await pageRun(terminal, dialogue);
        const report = await terminal.runError();
        assert.match(report, /^Runtime error 200 at 0000:[0-9A-F]{4}\.$/);
        assert.ok(shown.screen.includes(report), "the report is not the line on the screen");
        assert.equal(shown.exit, 200);
    } finally {
        await terminal.close();
    }
});

test("a normal end shows no run-time error", limit, async () => {
    const terminal = await newPage();
    try {
        await pageRun(terminal, exampleDialogues.find((d) => d.program === "addition"));
        assert.equal(await terminal.runError(), "");
    } finally {
        await terminal.close();
    }
});

test("run again starts the program afresh, after an end and while it waits", limit, async () => {
    const dialogue = { program: "addition", steps: ["2\r", "3\r"] };
    const native = await nativeRun(dialogue);
    const terminal = await newPage();
    try {
        await pageRun(terminal, { program: "addition", steps: ["40\r", "2\r"] });
        await talk(terminal, dialogue.steps, await terminal.runAgain());
        assert.deepEqual(await terminal.screen(), native.screen);
        assert.equal(await terminal.exitCode(), 0);

        // Abandoned while it waits: the new run owns the keys and the exit code.
        assert.ok(await terminal.runAgain());
        await terminal.send("7\r");
        await talk(terminal, dialogue.steps, await terminal.runAgain());
        assert.deepEqual(await terminal.screen(), native.screen);
        assert.equal(await terminal.exitCode(), 0);
        assert.deepEqual(await terminal.pageErrors(), []);
    } finally {
        await terminal.close();
    }
});

describe("the terminal is no keyboard trap", () => {
    // Where the focus is: the terminal's own text field, or the element's id or tag.
    const focused = (tab) =>
        tab.evaluate(() => {
            const at = document.activeElement;
            if (at?.classList.contains("xterm-helper-textarea")) return "terminal";
            return at?.id || at?.tagName.toLowerCase() || null;
        });
    const cases = [
        { name: "Tab after the end moves on to Run again", steps: ["2\r", "3\r"], ended: true, keys: [{ key: "Tab" }], to: "run-again" },
        { name: "Shift+Tab after the end moves back", steps: ["2\r", "3\r"], ended: true, keys: [{ key: "Tab", shift: true }], to: "a" },
        { name: "Escape, then Tab while the program waits", steps: ["2\r"], keys: [{ key: "Escape" }, { key: "Tab" }], to: "run-again" },
        { name: "Escape, then Shift+Tab while the program waits", steps: [], keys: [{ key: "Escape" }, { key: "Tab", shift: true }], to: "a" },
    ];
    for (const { name, steps, ended = false, keys, to } of cases) {
        test(name, limit, async () => {
            const terminal = await newPage();
            try {
                let running = await terminal.open(`${origin}/index.html?run=addition`);
                if (ended) await talk(terminal, steps, running);
                else for (const step of steps) running = await terminal.send(step);
                running &&= !ended;
                assert.equal(await focused(terminal.tab), "terminal");
                const before = await terminal.screen();
                for (const key of keys) await terminal.tab.press(key);
                assert.equal(await terminal.tab.waitFor(() => !document.activeElement?.classList.contains("xterm-helper-textarea") && (document.activeElement.id || document.activeElement.tagName.toLowerCase())), to);
                // Nothing went into the line on the way out.
                assert.deepEqual(await terminal.screen(), before);
                if (running) {
                    // Back in the terminal, the dialogue goes on where it was.
                    await terminal.tab.evaluate(() => document.querySelector("#terminal textarea").focus());
                    await talk(terminal, steps.length === 0 ? ["2\r", "3\r"] : ["3\r"], true);
                    assert.equal(await terminal.exitCode(), 0);
                }
                assert.deepEqual(await terminal.pageErrors(), []);
            } finally {
                await terminal.close();
            }
        });
    }

    test("Escape, then another key, goes into the line as before", limit, async () => {
        const dialogue = { program: "addition", steps: ["1\x1b[2J\x7f\x7f\x7f\x7f\r", "2\r"] };
        const native = await nativeRun(dialogue);
        const terminal = await newPage();
        try {
            let running = await terminal.open(`${origin}/index.html?run=addition`);
            await terminal.tab.type("1");
            await terminal.tab.press({ key: "Escape" });
            running = await terminal.send("[2J\x7f\x7f\x7f\x7f\r");
            await talk(terminal, ["2\r"], running);
            assert.deepEqual(await terminal.screen(), native.screen);
            assert.equal(await terminal.exitCode(), native.exit);
        } finally {
            await terminal.close();
        }
    });
});

test("no scroll bar lies over the terminal's last column", limit, async () => {
    const terminal = await newPage();
    try {
        // Twenty entries of a 10 by 10 matrix scroll the screen: there is a scrollback to show.
        const steps = ["10\r", "10\r", ...Array.from({ length: 20 }, (_, i) => `${i}\r`)];
        let running = await terminal.open(`${origin}/index.html?run=matrixprint`);
        for (const step of steps) running = await terminal.send(step);
        assert.ok(running);
        const { screenRight, uncoveredRight } = await terminal.tab.evaluate(() => {
            const screen = document.querySelector("#terminal .xterm-screen").getBoundingClientRect();
            const viewport = document.querySelector("#terminal .xterm-viewport");
            const box = viewport.getBoundingClientRect();
            return { screenRight: screen.right, uncoveredRight: box.left + viewport.clientLeft + viewport.clientWidth };
        });
        assert.ok(screenRight <= uncoveredRight + 0.5, `the columns end at ${screenRight} px, the scroll bar begins at ${uncoveredRight} px`);
    } finally {
        await terminal.close();
    }
});

test("the index lists the eleven programs, each with a link that runs it", limit, async () => {
    const tab = await browser.newTab();
    try {
        await tab.goto(`${origin}/index.html`);
        // The list is filled once the page has fetched it, which may be after the load.
        await tab.waitFor(() => !document.getElementById("list").hidden);
        const { rows, links } = await tab.evaluate(() => ({
            rows: [...document.querySelectorAll("#programs tr")].map((tr) => [...tr.cells].map((td) => td.textContent)),
            links: [...document.querySelectorAll("#programs a")].map((a) => a.getAttribute("href")),
        }));
        const names = rows.map((cells) => cells[0]);
        assert.equal(new Set(names).size, 11);
        for (const name of names) assert.ok(existsSync(`${nativeBin}/${name}`), `${name} is not a program`);
        assert.deepEqual(links, names.map((name) => `?run=${name}`));
        for (const [, russian, english] of rows) assert.ok(/[а-я]/i.test(russian) && /^[\x20-\x7e²−]+$/.test(english));
    } finally {
        await tab.close();
    }
});
