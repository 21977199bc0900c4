// The site without a network, in headless Chromium: loaded once from web/serve.mjs (or the
// server SITE_SERVER names, site_server.mjs), then
// with the server stopped and the browser offline, a reload and a program never opened
// before still run their dialogues, through the service worker's cache; and a new build
// of the site replaces that cache. SITE_DIR is the built site, NATIVE_BIN the native
// programs that the dialogues are compared with.
import assert from "node:assert/strict";
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { brotliCompressSync, gzipSync } from "node:zlib";
import { launchBrowser, PageTerminal } from "./browser.mjs";
import { exampleDialogues } from "./dialogues.mjs";
import { NativeTerminal } from "./native_terminal.mjs";
import { browserOptions, startSiteServer } from "./site_server.mjs";

const siteDir = process.env.SITE_DIR ?? "build-web/site";
const nativeBin = process.env.NATIVE_BIN ?? "build/bin";
const pausesAtMost = 30;

// The version and the files that the build wrote into the site's service worker.
function builtWorker(dir) {
    const text = readFileSync(join(dir, "service_worker.js"), "utf8");
    const site = JSON.parse(/^const site = (\{.*\});$/m.exec(text)[1].replace(/(\w+):/g, '"$1":'));
    return { text, ...site };
}

// Types the steps, then Enter at each pause until the program ends.
async function complete(terminal, steps, running) {
    for (const step of steps) {
        assert.ok(running, `the program ended before ${JSON.stringify(step)}`);
        running = await terminal.send(step);
    }
    for (let i = 0; running && i < pausesAtMost; ++i) running = await terminal.send("\r");
    assert.ok(!running, "the program still waits after the pauses");
    return { screen: await terminal.screen(), exit: await terminal.exitCode() };
}

const cacheNames = (page) => page.evaluate(() => caches.keys());
const cachedPaths = (page, name) =>
    page.evaluate(async (name) => (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname), name);

// Polls `check` until it holds, for at most a minute.
async function until(check) {
    for (const end = Date.now() + 60_000; !(await check()); ) {
        assert.ok(Date.now() < end, "waited a minute in vain");
        await new Promise((next) => setTimeout(next, 50));
    }
}

// The page once the service worker has filled its cache and taken the page over.
const controlled = (page) => until(() => page.evaluate(() => navigator.serviceWorker.controller?.state === "activated"));

let copy, browser;

before(async () => {
    for (const need of [`${siteDir}/service_worker.js`, `${nativeBin}/addition`])
        assert.ok(existsSync(need), `${need} is missing: build the site and the native programs first`);
    // A copy of the site, which a test may build anew.
    copy = mkdtempSync(join(tmpdir(), "offline-test-"));
    cpSync(siteDir, copy, { recursive: true });
    browser = await launchBrowser(browserOptions);
});

after(async () => {
    await browser?.close();
    rmSync(copy, { recursive: true, force: true });
});

describe("without a network after the first load", () => {
    test("a reload and another program complete their dialogues", async () => {
        const [first, other] = [exampleDialogues.find((d) => d.program === "addition"), exampleDialogues.find((d) => d.program === "quadratic")];
        const native = {};
        for (const dialogue of [first, other]) {
            const terminal = new NativeTerminal(`${nativeBin}/${dialogue.program}`);
            try {
                native[dialogue.program] = await complete(terminal, dialogue.steps, await terminal.start());
            } finally {
                terminal.close();
            }
        }

        const server = await startSiteServer(copy, { child: true });
        const page = await browser.context.newPage();
        const terminal = new PageTerminal(page);
        try {
            const worker = builtWorker(copy);
            assert.ok(await terminal.open(`${server.origin}/index.html?run=${first.program}`));
            await controlled(page);
            assert.deepEqual(await cacheNames(page), [`exercises-${worker.version}`]);
            assert.deepEqual((await cachedPaths(page, `exercises-${worker.version}`)).sort(), worker.files.map((f) => new URL(f, `${server.origin}/`).pathname).sort());

            await server.stop();
            await browser.context.setOffline(true);
            // Nothing answers there now: only the browser's own copy can.
            await assert.rejects(page.evaluate((origin) => fetch(`${origin}/vendor/LICENSE`, { cache: "no-store" }), server.origin));

            await page.reload();
            assert.deepEqual(await complete(terminal, first.steps, await terminal.settle()), native[first.program]);

            await page.goto(`${server.origin}/index.html?run=${other.program}`);
            assert.deepEqual(await complete(terminal, other.steps, await terminal.settle()), native[other.program]);

            await terminal.runAgain();
            assert.deepEqual(await complete(terminal, other.steps, true), native[other.program]);

            await page.goto(`${server.origin}/`);
            await page.waitForSelector("#programs tr");
            assert.equal(await page.locator("#programs a").count(), JSON.parse(readFileSync(join(copy, "programs.json"))).length);
            assert.deepEqual(terminal.errors, []);
        } finally {
            await browser.context.setOffline(false);
            await page.close();
            await server.stop();
        }
    });
});

describe("a new build", () => {
    test("replaces the cache of the old one, which is deleted", async () => {
        const site = mkdtempSync(join(tmpdir(), "offline-test-build-"));
        cpSync(siteDir, site, { recursive: true });
        const server = await startSiteServer(site, { child: true });
        const page = await browser.context.newPage();
        try {
            const old = builtWorker(site);
            await page.goto(`${server.origin}/`);
            await controlled(page);
            assert.deepEqual(await cacheNames(page), [`exercises-${old.version}`]);

            // The next build, as the build writes it: other content, another version.
            const programs = JSON.parse(readFileSync(join(site, "programs.json"), "utf8"));
            programs[0].en += " (new)";
            const version = old.version.split("").reverse().join("");
            for (const [file, text] of [["programs.json", JSON.stringify(programs)], ["service_worker.js", old.text.replace(old.version, version)]]) {
                writeFileSync(join(site, file), text);
                // With its precompressed copies, which a server may send in its place.
                writeFileSync(join(site, `${file}.gz`), gzipSync(text));
                writeFileSync(join(site, `${file}.br`), brotliCompressSync(text));
            }

            await page.reload();
            await until(async () => (await cacheNames(page)).join() === `exercises-${version}`);
            await page.reload();
            await page.waitForSelector("#programs tr");
            assert.equal(await page.locator("#programs tr td[lang=en]").first().textContent(), programs[0].en);
        } finally {
            await page.close();
            await server.stop();
            rmSync(site, { recursive: true, force: true });
        }
    });
});

describe("a new build copied in while pages are open", () => {
    test("leaves each page running its own build, offering a reload that brings the new one", async () => {
        const dialogues = ["addition", "quadratic"].map((program) => exampleDialogues.find((d) => d.program === program));
        const native = {};
        for (const dialogue of dialogues) {
            const terminal = new NativeTerminal(`${nativeBin}/${dialogue.program}`);
            try {
                native[dialogue.program] = await complete(terminal, dialogue.steps, await terminal.start());
            } finally {
                terminal.close();
            }
        }
        const site = mkdtempSync(join(tmpdir(), "offline-test-update-"));
        cpSync(siteDir, site, { recursive: true });
        const server = await startSiteServer(site, { child: true });
        const pages = [];
        try {
            for (const dialogue of dialogues) {
                const page = await browser.context.newPage();
                const terminal = new PageTerminal(page);
                pages.push({ page, terminal, dialogue });
                assert.ok(await terminal.open(`${server.origin}/index.html?run=${dialogue.program}`));
                await controlled(page);
            }
            for (const { page } of pages) await page.reload(); // now loaded by the worker
            for (const { terminal } of pages) assert.ok(await terminal.settle());

            // The next build, in which the two programs have swapped loaders and WebAssembly:
            // an old loader with a new WebAssembly runs the wrong program or none.
            const old = builtWorker(site);
            const file = (name) => join(site, "programs", name);
            const before = Object.fromEntries(
                ["addition", "quadratic"].flatMap((p) => [`${p}.js`, `${p}.wasm`].map((f) => [f, readFileSync(file(f))])),
            );
            for (const [program, other] of [["addition", "quadratic"], ["quadratic", "addition"]]) {
                writeFileSync(file(`${program}.js`), before[`${other}.js`].toString().replaceAll(`${other}.wasm`, `${program}.wasm`));
                writeFileSync(file(`${program}.wasm`), before[`${other}.wasm`]);
                for (const f of [`${program}.js`, `${program}.wasm`]) for (const end of [".gz", ".br"]) rmSync(file(f + end), { force: true });
            }
            const version = old.version.split("").reverse().join("");
            writeFileSync(join(site, "service_worker.js"), old.text.replace(old.version, version));
            for (const end of [".gz", ".br"]) rmSync(join(site, "service_worker.js" + end), { force: true });

            await pages[0].page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
            for (const { page } of pages) {
                await until(async () => (await cacheNames(page)).join() === `exercises-${version}`);
                await page.waitForSelector("#new-version", { state: "visible" });
            }
            for (const { terminal, dialogue } of pages) {
                assert.deepEqual(await complete(terminal, dialogue.steps, await terminal.runAgain()), native[dialogue.program]);
                assert.deepEqual(terminal.errors, []);
            }

            // Reloaded, the first page runs the new build: the other program.
            const [{ page, terminal }] = pages;
            await Promise.all([page.waitForEvent("load"), page.click("#reload")]);
            assert.deepEqual(await complete(terminal, dialogues[1].steps, await terminal.settle()), native[dialogues[1].program]);
            assert.ok(await page.isHidden("#new-version"));
        } finally {
            for (const { page } of pages) await page.close();
            await server.stop();
            rmSync(site, { recursive: true, force: true });
        }
    });
});
