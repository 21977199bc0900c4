// Serves a built site on this machine only:  node web/serve.mjs [SITE_DIR] [PORT]
// (defaults: build-web/site and 8000; port 0 takes a free one). Prints the address.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
};

// Starts serving `root`; resolves to the server once it listens on 127.0.0.1.
export function serve(root, port = 0) {
    const top = resolve(root);
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        const file = normalize(join(top, path.endsWith("/") ? path + "index.html" : path));
        if (!file.startsWith(top)) {
            response.writeHead(403).end();
            return;
        }
        try {
            const body = await readFile(file);
            response.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream" });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((done) => server.listen(port, "127.0.0.1", () => done(server)));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
    const server = await serve(process.argv[2] ?? "build-web/site", Number(process.argv[3] ?? 8000));
    console.log(`Serving on http://127.0.0.1:${server.address().port}/`);
}
