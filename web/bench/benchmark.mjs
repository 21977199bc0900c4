// The web build's measurements, as a Markdown section on standard output:
//   node web/bench/benchmark.mjs SITE_DIR WASM_REAL_SPEED NATIVE_REAL_SPEED
// the time from loading a program's page to its first prompt (local server, headless
// Chromium), the site's size and what one page load transfers, and the real arithmetic
// in WebAssembly under Node beside the same source built natively.
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { cpus, loadavg } from "node:os";
import { join, relative } from "node:path";
import { brotliCompressSync, constants as zlibConstants, gzipSync } from "node:zlib";
import { serve } from "../serve.mjs";
import { launchBrowser } from "../tests/browser.mjs";

const [siteDir, wasmSpeed, nativeSpeed] = process.argv.slice(2);
// Other work on the machine slows the loads; the section says how much there was.
const loadAtStart = loadavg()[0];
const loads = 7;
const slowLoads = 5;
const programs = JSON.parse(readFileSync(join(siteDir, "programs.json"), "utf8")).map((p) => p.name);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => (bytes / 1024).toFixed(1);

function filesOf(dir) {
    return readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
        entry.isDirectory() ? filesOf(join(dir, entry.name)) : [join(dir, entry.name)],
    );
}

// Milliseconds from the start of navigation until the program waits at its first
// prompt, and the bytes the load transferred (bodies as sent, and decompressed).
async function load(page, url) {
    await page.goto(url);
    const handle = await page.waitForFunction(() => window.consoleWaiting?.() && performance.now(), null, { polling: "raf" });
    const ms = await handle.jsonValue();
    const [bytes, decoded] = await page.evaluate(() =>
        performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"))
            .reduce(([sum, all], entry) => [sum + entry.encodedBodySize, all + entry.decodedBodySize], [0, 0]),
    );
    return { ms, bytes, decoded };
}

// The slow link of a school far from its server.
const slowLink = { offline: false, latency: 150, downloadThroughput: 200 * 1024, uploadThroughput: 200 * 1024 };
const fastLink = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };

const server = await serve(siteDir);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchBrowser();
const rows = [];
try {
    const page = await browser.context.newPage();
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send("Network.enable");
    // A load, then the wait until the service worker has the whole site.
    const visit = async (url) => {
        const measured = await load(page, url);
        await page.waitForFunction(() => navigator.serviceWorker.controller?.state === "activated", null, { timeout: 120_000 });
        return measured;
    };
    // A first visit: nothing in the browser's cache, no service worker, none of its cache.
    const firstVisit = async (url) => {
        await cdp.send("Storage.clearDataForOrigin", { origin, storageTypes: "service_workers,cache_storage" });
        await cdp.send("Network.clearBrowserCache");
        return visit(url);
    };
    for (const program of programs) {
        const url = `${origin}/index.html?run=${program}`;
        const cold = [];
        for (let i = 0; i < loads; ++i) cold.push(await firstVisit(url));
        const warm = [];
        for (let i = 0; i < loads; ++i) warm.push(await visit(url));
        await cdp.send("Network.emulateNetworkConditions", slowLink);
        const slow = [];
        for (let i = 0; i < slowLoads; ++i) slow.push(await firstVisit(url));
        const slowAgain = [];
        for (let i = 0; i < slowLoads; ++i) slowAgain.push(await visit(url));
        await cdp.send("Network.emulateNetworkConditions", fastLink);
        process.stderr.write(`${program} `);
        rows.push({
            program,
            cold: median(cold.map((l) => l.ms)),
            warm: median(warm.map((l) => l.ms)),
            slow: median(slow.map((l) => l.ms)),
            slowAgain: median(slowAgain.map((l) => l.ms)),
            bytes: cold[0].bytes,
            decoded: cold[0].decoded,
        });
    }
} finally {
    await browser.close();
    server.close();
}

// The site's own files, without the build's precompressed copies of them.
const allFiles = filesOf(siteDir);
const files = allFiles.filter((file) => !/\.(gz|br)$/.test(file));
const precompressed = allFiles.filter((file) => !files.includes(file));
const sizeOf = (file) => statSync(join(siteDir, file)).size;
// The build's own brotli file where there is one.
const brotliOf = (file) =>
    statSync(join(siteDir, file + ".br"), { throwIfNoEntry: false })?.size ??
    brotliCompressSync(readFileSync(join(siteDir, file)), { params: { [zlibConstants.BROTLI_PARAM_QUALITY]: 11 } }).length;
const sum = (list, size) => list.reduce((total, file) => total + size(file), 0);
const total = sum(files, (file) => statSync(file).size);
const totalGzip = sum(files, (file) => gzipSync(readFileSync(file), { level: 9 }).length);
const totalBrotli = sum(files, (file) => brotliOf(relative(siteDir, file)));
const range = (suffix) => {
    const sizes = programs.map((p) => sizeOf(`programs/${p}${suffix}`));
    const [least, most] = [kib(Math.min(...sizes)), kib(Math.max(...sizes))];
    return least === most ? `${least} KiB` : `${least} to ${most} KiB`;
};

// Both builds in turn, five rounds, on one processor where taskset is there (BENCHMARK_CPU,
// default 1), and each operation's fastest round: on a shared machine what else runs
// only adds time, and a processor's speed differs from the next one's.
const pinned = (() => {
    try {
        execFileSync("taskset", ["--version"], { stdio: "ignore" });
        return ["taskset", "-c", process.env.BENCHMARK_CPU ?? "1"];
    } catch {
        return [];
    }
})();
const run = (tool, args) => {
    const [command, ...rest] = [...pinned, tool, ...args];
    return execFileSync(command, rest, { encoding: "utf8" }).trim().split("\n").map((line) => {
        const [name, ns, checksum] = line.split(" ");
        return [name, { ns: Number(ns), checksum }];
    });
};
const wasm = {};
const native = {};
for (let round = 0; round < 5; ++round) {
    for (const [rows, tool, args] of [
        [wasm, process.execPath, ["--no-experimental-fetch", wasmSpeed]],
        [native, nativeSpeed, []],
    ]) {
        for (const [name, row] of run(tool, args)) if (!(name in rows) || row.ns < rows[name].ns) rows[name] = row;
    }
}

const out = [];
out.push("## In a web browser (WebAssembly)", "");
out.push(`Written by \`scripts/benchmark-web\` on ${new Date().toISOString().slice(0, 16).replace("T", " at ")} UTC; ` +
    `${execFileSync("chromium", ["--version"], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).trim()} headless, Node ${process.version}, ` +
    `Emscripten 3.1.6 at -O3; load average ${loadAtStart.toFixed(0)} at the start on ${cpus().length} cores.`, "");
out.push("### Time to the first prompt", "");
out.push(`Milliseconds from the start of loading \`index.html?run=NAME\` from \`web/serve.mjs\` on this machine until the`,
    `program waits at its first prompt with it on the screen (\`consoleWaiting()\`, checked at each frame), the median of ${loads} loads`,
    `(${slowLoads} on the slow link). First visit: nothing in the browser's cache, no service worker yet (it registers during the load`,
    "and fetches the site for later); again: the service worker has the site. The slow link is Chromium's network emulation",
    `(\`Network.emulateNetworkConditions\`) at ${slowLink.downloadThroughput / 1024} KiB/s with ${slowLink.latency} ms latency.`,
    "Targets: under 1000 ms locally, under 1200 ms on the slow link. Transferred: the bodies of a first visit",
    "(the page, its scripts and styles, xterm.js, the program's `.js` and `.wasm`) as sent, compressed, and decompressed.", "");
out.push("| program | first visit ms | again ms | target < 1000 ms | slow link, first visit ms | slow link, again ms | target < 1200 ms | " +
    "transferred KiB | decompressed KiB | `.wasm` KiB | `.wasm` br KiB | `.js` KiB | `.js` br KiB |");
out.push("|---|---:|---:|---|---:|---:|---|---:|---:|---:|---:|---:|---:|");
for (const r of rows) {
    const wasmFile = `programs/${r.program}.wasm`;
    const jsFile = `programs/${r.program}.js`;
    out.push(`| \`${r.program}\` | ${r.cold.toFixed(0)} | ${r.warm.toFixed(0)} | ${r.cold < 1000 ? "**met**" : "**missed**"} | ` +
        `${r.slow.toFixed(0)} | ${r.slowAgain.toFixed(0)} | ${r.slow < 1200 ? "**met**" : "**missed**"} | ` +
        `${kib(r.bytes)} | ${kib(r.decoded)} | ${kib(sizeOf(wasmFile))} | ${kib(brotliOf(wasmFile))} | ${kib(sizeOf(jsFile))} | ${kib(brotliOf(jsFile))} |`);
}
out.push("", `Each program: a loader \`programs/NAME.js\` of ${range(".js")} and its \`programs/NAME.wasm\` of ${range(".wasm")}.`,
    `The whole site (\`build-web/site/\`, ${files.length} files): ${kib(total)} KiB, ${kib(totalGzip)} KiB if each file is gzipped, ` +
    `${kib(totalBrotli)} KiB in brotli; of it xterm.js ${kib(sizeOf("vendor/xterm.js"))} KiB (${kib(brotliOf("vendor/xterm.js"))} KiB in brotli). ` +
    `The build's precompressed copies beside them (${precompressed.length} files, \`.gz\` and \`.br\`) add ` +
    `${kib(sum(precompressed, (file) => statSync(file).size))} KiB. Largest files: ` +
    files.map((f) => [relative(siteDir, f), statSync(f).size]).sort((a, b) => b[1] - a[1]).slice(0, 3)
        .map(([f, s]) => `\`${f}\` ${kib(s)} KiB`).join(", ") + ".", "");
out.push("### The real arithmetic in WebAssembly beside native code", "");
out.push("Nanoseconds per operation of `web/bench/real_speed.cpp` over 1024 varied operands (loop and result folding",
    "included, so the times run above those of the table at the top; the fastest of five rounds, the two in turn on one processor), built for WebAssembly and run under Node, and built natively",
    "with `c++ -O3` against the default build's shared library (`build/`). The checksums fold every result's bytes: equal checksums, equal results.", "");
out.push("| operation | WebAssembly ns | native ns | WebAssembly / native | checksums |");
out.push("|---|---:|---:|---:|---|");
for (const [name, w] of Object.entries(wasm)) {
    const n = native[name];
    out.push(`| \`${name}\` | ${w.ns.toFixed(1)} | ${n.ns.toFixed(1)} | ${(w.ns / n.ns).toFixed(2)} | ${w.checksum === n.checksum ? "equal" : `**differ** (${w.checksum}, ${n.checksum})`} |`);
}
console.log(out.join("\n"));
