// The page as a blind student hears it: Orca reading Firefox ESR, keys typed as X key
// events (screen_reader.mjs). Each page is opened as a student opens it, typed into the
// address bar, on an origin of its own (a server on a new port), so that each load is a
// first one, with nothing kept by the browser or its service worker. What Orca said is
// compared with the dialogue the page shows in its log (whose rows are the program's
// lines, as the page's own tests check):
//  - the opening lines and the first prompt, on each of FIRST_LOADS first loads;
//  - in whole dialogues: each line of the program once, the typed answer only as Orca's
//    own echo of its keys, the end as the page's phrase for it ("Код завершения exit
//    code: 0"), never as a bare number.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { after, before, describe, test } from "node:test";
import { serve } from "../serve.mjs";
import { exampleDialogues, keyDialogues } from "./dialogues.mjs";
import { waitLimit, waitUntil } from "./engines/processes.mjs";
import { startScreenReader } from "./screen_reader.mjs";

const siteDir = process.env.SITE_DIR ?? "build-web/site";
const firstLoads = Number(process.env.FIRST_LOADS ?? 5);
const pausesAtMost = 30;

let reader, tab;

before(async () => {
    assert.ok(existsSync(`${siteDir}/index.html`), `${siteDir}/index.html is missing: build the site first`);
    reader = await startScreenReader();
    tab = (await reader.browser.pages())[0];
    await reader.focusBrowser();
});

after(async () => {
    await reader?.close();
});

// Orca may change a letter's case as it reads.
const normal = (text) => text.replace(/\s+/g, " ").trim().toLowerCase();

// How often `item` was said in `utterances`, as a whole: not as part of a longer word or
// line, however Orca split its speech into utterances.
function timesSaid(utterances, item) {
    const text = ` ${normal(utterances.join(" "))} `;
    const wanted = ` ${normal(item)} `;
    let count = 0;
    for (let at = text.indexOf(wanted); at !== -1; at = text.indexOf(wanted, at + 1)) ++count;
    return count;
}

// Waits until `item` has been said `times` times since utterance `from`.
const said = (from, item, times = 1) =>
    waitUntil(`Orca saying ${JSON.stringify(item)}`, () => (timesSaid(reader.spoken().slice(from), item) >= times ? true : undefined), waitLimit)
        .catch((error) => {
            throw new Error(`${error.message}; said: ${JSON.stringify(reader.spoken().slice(from))}`);
        });

// The page's state: the log's rows, the status's text, whether the program waits or ended.
const pageState = () =>
    tab.evaluate(() => ({
        rows: [...document.getElementById("dialogue").children].map((row) => row.textContent),
        status: document.querySelector(".status").textContent,
        exit: document.getElementById("exit-code").textContent,
        waiting: window.consoleWaiting?.() ?? false,
    }));

async function settled() {
    await tab.waitForFunction(() => document.getElementById("exit-code")?.textContent !== "" || window.consoleWaiting?.(), {
        polling: 20,
    });
    return pageState();
}

// Opens the program's page on a new origin in a new tab (Ctrl+T, which no page can take
// for itself), its address typed into the address bar; resolves, once the program waits
// or has ended, to the page's state, the server and where in Orca's speech the page's load
// began. The tab before is closed.
async function openAsStudent(program) {
    const server = await serve(siteDir);
    const url = `http://127.0.0.1:${server.address().port}/index.html?run=${program}`;
    const before = tab;
    const opened = new Promise((done) => reader.browser.once("targetcreated", (target) => done(target.page())));
    const mark = reader.spoken().length;
    await reader.key("ctrl+t");
    tab = await opened;
    tab.setDefaultTimeout(waitLimit);
    await before.close();
    // The new tab's address bar has the keys once its blank page has loaded, as Orca says.
    await waitUntil("a new tab", () => (reader.spoken().slice(mark).some((u) => /^Finished loading/.test(u)) ? true : undefined), waitLimit);
    await reader.type(url);
    const from = reader.spoken().length;
    await reader.key("Return");
    await tab.waitForFunction((url) => location.href === url, { polling: 20 }, url).catch((error) => {
        throw new Error(`${error.message}: ${url} not loaded; said: ${JSON.stringify(reader.spoken().slice(from - 100))}`);
    });
    const state = await settled();
    // Each Enter that reached the page, counted once the page has handled its key.
    await tab.evaluate(() => {
        window.entersHandled = 0;
        addEventListener("keyup", (event) => event.key === "Enter" && ++window.entersHandled, true);
    });
    return { server, from, state };
}

// Types a step (text, then Enter) as X key events; resolves once the page has handled
// the Enter and the program waits again or has ended.
async function typeStep(step) {
    assert.match(step, /^[^\r]*\r$/);
    const enters = await tab.evaluate(() => window.entersHandled);
    if (step.length > 1) await reader.type(step.slice(0, -1));
    await reader.key("Return");
    await tab.waitForFunction((enters) => window.entersHandled > enters, { polling: 20 }, enters);
    return settled();
}

// The log's rows with the typed answers taken off the rows they were typed on: the lines
// the program wrote.
function programLines(rows, answers) {
    const lines = [...rows];
    let next = 0;
    for (const answer of answers) {
        while (next < lines.length && !(lines[next].endsWith(answer) && lines[next].length > answer.length)) ++next;
        assert.ok(next < lines.length, `the log shows no row ending in the answer ${JSON.stringify(answer)}: ${JSON.stringify(rows)}`);
        lines[next] = lines[next].slice(0, -answer.length);
        ++next;
    }
    return lines.filter((line) => normal(line) !== "");
}

// One browser, one tab at a time: the tests run one after the other.
const oneByOne = { concurrency: 1 };

describe(`first loads: the opening lines and the first prompt are said (${firstLoads} loads)`, oneByOne, () => {
    for (let load = 1; load <= firstLoads; ++load) {
        test(`quadratic, load ${load}`, async () => {
            const { server, from, state } = await openAsStudent("quadratic");
            try {
                assert.ok(state.waiting);
                assert.ok(state.rows.length >= 2, JSON.stringify(state.rows));
                for (const line of state.rows) await said(from, line);
                for (const line of state.rows) assert.equal(timesSaid(reader.spoken().slice(from), line), 1, line);
            } finally {
                server.close();
            }
        });
    }
});

const dialogues = [
    exampleDialogues.find((d) => d.program === "addition" && d.steps.join() === "2\r,3\r"),
    exampleDialogues.find((d) => d.program === "quadratic" && d.steps.join() === "1\r,-3\r,2\r"),
    keyDialogues.find((d) => d.name === "a run-time error: a bad number"),
];

describe("whole dialogues: each line once, the typed answer only as its keys, the end as a phrase", oneByOne, () => {
    for (const dialogue of dialogues) {
        test(`${dialogue.name}: ${JSON.stringify(dialogue.steps)}`, async () => {
            const { server, from } = await openAsStudent(dialogue.program);
            try {
                // Where each typed step's speech begins, and the step.
                const typed = [];
                let state = await pageState();
                const steps = [...dialogue.steps];
                for (let pause = 0; state.exit === ""; ++pause) {
                    assert.ok(pause <= pausesAtMost, "the program still waits after the pauses");
                    // What is shown is said before the next key, as a student would wait.
                    for (const line of programLines(state.rows, typed.map((t) => t.answer))) await said(from, line);
                    const step = steps.shift() ?? "\r";
                    typed.push({ from: reader.spoken().length, answer: step.replace(/\r$/, "") });
                    state = await typeStep(step);
                }
                assert.equal(state.exit, String(dialogue.exit));
                const end = `Код завершения exit code: ${dialogue.exit}`;
                assert.ok(normal(state.status).startsWith(normal(end)), state.status);
                await said(from, end);

                const spoken = reader.spoken().slice(from);
                const lines = programLines(state.rows, typed.map((t) => t.answer));
                const expected = new Map();
                for (const line of [...lines, end]) expected.set(normal(line), (expected.get(normal(line)) ?? 0) + 1);
                for (const [line, times] of expected) assert.equal(timesSaid(spoken, line), times, `said ${JSON.stringify(line)}`);
                const afterLastKeys = reader.spoken().slice(typed.at(-1).from).map(normal);
                assert.ok(!afterLastKeys.includes(String(dialogue.exit)), `the exit code was said as a bare number: ${afterLastKeys}`);

                // Between one answer and the next, the answer is said only by Orca's echo
                // of its keys: a one-character answer once at most (the echo of a key is cut
                // short by the next key's), a longer one key by key, never whole.
                typed.forEach(({ from: start, answer }, i) => {
                    if (answer === "") return;
                    const window = reader.spoken().slice(start, typed[i + 1]?.from);
                    const echoes = [...answer].length === 1 ? 1 : 0;
                    assert.ok(window.filter((u) => normal(u) === normal(answer)).length <= echoes,
                        `${JSON.stringify(answer)} said again: ${JSON.stringify(window)}`);
                });
            } finally {
                server.close();
            }
        });
    }
});
