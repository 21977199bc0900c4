// The web page's first prompt, as Markdown on standard output and, on its last line, the
// slowest medians as JSON ({"local": ms, "slow": ms}) for scripts/benchmark's targets:
//   node web/bench/first_prompt.mjs SITE_DIR [LOADS]
// the time from loading a program's page to its first prompt (local server, headless
// Chromium), locally and on a slow link, first visit and again, and what a load transfers.
import { readFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join } from "node:path";
import { serve } from "../serve.mjs";
import { launchBrowser } from "../tests/browser.mjs";

const [siteDir, loadsArgument] = process.argv.slice(2);
// Other work on the machine slows the loads; the section says how much there was.
const loadAtStart = loadavg()[0];
const loads = Number(loadsArgument ?? 5);
const slowLoads = Math.max(1, loads - 2);
const programs = JSON.parse(readFileSync(join(siteDir, "programs.json"), "utf8")).map((p) => p.name);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => (bytes / 1024).toFixed(1);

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

const out = [];
out.push(`Headless Chromium, the site served by \`web/serve.mjs\` on this machine (load average ${loadAtStart.toFixed(0)} at the start): ` +
    "milliseconds from the start of loading `index.html?run=NAME` until the program waits at its first prompt with it on the " +
    `screen (\`consoleWaiting()\`, checked at each frame), the median of ${loads} loads (${slowLoads} on the slow link: Chromium's ` +
    `network emulation at ${slowLink.downloadThroughput / 1024} KiB/s with ${slowLink.latency} ms latency). First visit: nothing ` +
    "cached, no service worker yet; again: the service worker has the site. Transferred: the bodies of a first visit as sent.", "");
out.push("| program | first visit ms | again ms | slow link, first visit ms | slow link, again ms | transferred KiB |");
out.push("|---|---:|---:|---:|---:|---:|");
for (const r of rows) {
    out.push(`| \`${r.program}\` | ${r.cold.toFixed(0)} | ${r.warm.toFixed(0)} | ${r.slow.toFixed(0)} | ${r.slowAgain.toFixed(0)} | ${kib(r.bytes)} |`);
}
out.push(JSON.stringify({ local: Math.max(...rows.map((r) => r.cold)), slow: Math.max(...rows.map((r) => r.slow)) }));
console.log(out.join("\n"));
