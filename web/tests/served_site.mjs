// The built site served on this machine, with a browser for one test file: SITE_DIR is
// the built site, NATIVE_BIN the native programs the page is compared with.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { after, before } from "node:test";
import { serve } from "../serve.mjs";

// Registers the file's before and after hooks; launch() gives the browser, with close().
export function servedSite(launch) {
    const site = {
        dir: process.env.SITE_DIR ?? "build-web/site",
        nativeBin: process.env.NATIVE_BIN ?? "build/bin",
        origin: null,
        browser: null,
        url: (program) => `${site.origin}/index.html?run=${program}`,
    };
    let server;
    before(async () => {
        for (const need of [`${site.dir}/index.html`, `${site.nativeBin}/addition`])
            assert.ok(existsSync(need), `${need} is missing: build the site and the native programs first`);
        server = await serve(site.dir);
        site.origin = `http://127.0.0.1:${server.address().port}`;
        site.browser = await launch();
    });
    after(async () => {
        await site.browser?.close();
        server?.close();
    });
    return site;
}
