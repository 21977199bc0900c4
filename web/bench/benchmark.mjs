// The web build's measurements, as a Markdown section on standard output:
//   node web/bench/benchmark.mjs SITE_DIR WASM_REAL_SPEED NATIVE_REAL_SPEED
// the time from loading a program's page to its first prompt (local server, headless
// Chromium), the site's size and what one page load transfers, and the real arithmetic
// in WebAssembly under Node beside the same source built natively.
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { gzipSync } from "node:zlib";
import { serve } from "../serve.mjs";
import { launchBrowser } from "../tests/browser.mjs";

const [siteDir, wasmSpeed, nativeSpeed] = process.argv.slice(2);
const loads = 7;
const programs = JSON.parse(readFileSync(join(siteDir, "programs.json"), "utf8")).map((p) => p.name);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => (bytes / 1024).toFixed(1);

function filesOf(dir) {
    return readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
        entry.isDirectory() ? filesOf(join(dir, entry.name)) : [join(dir, entry.name)],
    );
}

// Milliseconds from the start of navigation until the program waits at its first
// prompt, and the bytes the load transferred (bodies as sent, no compression).
async function load(page, url) {
    await page.goto(url);
    const handle = await page.waitForFunction(() => window.consoleWaiting?.() && performance.now(), null, { polling: "raf" });
    const ms = await handle.jsonValue();
    const bytes = await page.evaluate(() =>
        performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"))
            .reduce((sum, entry) => sum + entry.encodedBodySize, 0),
    );
    return { ms, bytes };
}

const server = await serve(siteDir);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchBrowser();
const rows = [];
try {
    const page = await browser.context.newPage();
    const cdp = await browser.context.newCDPSession(page);
    for (const program of programs) {
        const url = `${origin}/index.html?run=${program}`;
        await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
        const cold = [];
        for (let i = 0; i < loads; ++i) cold.push(await load(page, url));
        await cdp.send("Network.setCacheDisabled", { cacheDisabled: false });
        await load(page, url);
        const warm = [];
        for (let i = 0; i < loads; ++i) warm.push(await load(page, url));
        rows.push({ program, cold: median(cold.map((l) => l.ms)), warm: median(warm.map((l) => l.ms)), bytes: cold[0].bytes });
    }
} finally {
    await browser.close();
    server.close();
}

const files = filesOf(siteDir);
const total = files.reduce((sum, file) => sum + statSync(file).size, 0);
const totalGzip = files.reduce((sum, file) => sum + gzipSync(readFileSync(file), { level: 9 }).length, 0);
const sizeOf = (file) => statSync(join(siteDir, file)).size;
const gzipOf = (file) => gzipSync(readFileSync(join(siteDir, file)), { level: 9 }).length;

const speed = (tool, args) =>
    Object.fromEntries(
        execFileSync(tool, args, { encoding: "utf8" }).trim().split("\n").map((line) => {
            const [name, ns, checksum] = line.split(" ");
            return [name, { ns: Number(ns), checksum }];
        }),
    );
const wasm = speed(process.execPath, ["--no-experimental-fetch", wasmSpeed]);
const native = speed(nativeSpeed, []);

const out = [];
out.push("## In a web browser (WebAssembly)", "");
out.push(`Written by \`scripts/benchmark-web\` on ${new Date().toISOString().slice(0, 16).replace("T", " at ")} UTC; ` +
    `${execFileSync("chromium", ["--version"], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).trim()} headless, Node ${process.version}, ` +
    "Emscripten 3.1.6 at -O3.", "");
out.push("### Time to the first prompt", "");
out.push(`Milliseconds from the start of loading \`index.html?run=NAME\` from \`web/serve.mjs\` on this machine until the`,
    `program waits at its first prompt with it on the screen (\`consoleWaiting()\`, checked at each frame), the median of ${loads} loads;`,
    "cold: the browser's cache off, warm: on. Target: under 1000 ms. Transferred: the bodies of one cold load",
    "(the page, its scripts and styles, xterm.js, the program's `.js` and `.wasm`), uncompressed.", "");
out.push("| program | cold ms | warm ms | target < 1000 ms | transferred KiB | `.wasm` KiB | `.wasm` gzip KiB | `.js` KiB |");
out.push("|---|---:|---:|---|---:|---:|---:|---:|");
for (const r of rows) {
    const wasmFile = `programs/${r.program}.wasm`;
    out.push(`| \`${r.program}\` | ${r.cold.toFixed(0)} | ${r.warm.toFixed(0)} | ${r.cold < 1000 ? "**met**" : "**missed**"} | ` +
        `${kib(r.bytes)} | ${kib(sizeOf(wasmFile))} | ${kib(gzipOf(wasmFile))} | ${kib(sizeOf(`programs/${r.program}.js`))} |`);
}
out.push("", `The whole site (\`build-web/site/\`, ${files.length} files): ${kib(total)} KiB, ${kib(totalGzip)} KiB if each file is gzipped; ` +
    `of it xterm.js ${kib(sizeOf("vendor/xterm.js"))} KiB. Largest files: ` +
    files.map((f) => [relative(siteDir, f), statSync(f).size]).sort((a, b) => b[1] - a[1]).slice(0, 3)
        .map(([f, s]) => `\`${f}\` ${kib(s)} KiB`).join(", ") + ".", "");
out.push("### The real arithmetic in WebAssembly beside native code", "");
out.push("Nanoseconds per operation of `web/bench/real_speed.cpp` over 1024 varied operands (loop and result folding",
    "included, so the times run above those of the table at the top), built for WebAssembly and run under Node, and built natively",
    "with `c++ -O3` against the default build's shared library (`build/`). The checksums fold every result's bytes: equal checksums, equal results.", "");
out.push("| operation | WebAssembly ns | native ns | WebAssembly / native | checksums |");
out.push("|---|---:|---:|---:|---|");
for (const [name, w] of Object.entries(wasm)) {
    const n = native[name];
    out.push(`| \`${name}\` | ${w.ns.toFixed(1)} | ${n.ns.toFixed(1)} | ${(w.ns / n.ns).toFixed(2)} | ${w.checksum === n.checksum ? "equal" : `**differ** (${w.checksum}, ${n.checksum})`} |`);
}
console.log(out.join("\n"));
