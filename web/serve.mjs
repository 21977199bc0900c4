// Serves a built site on this machine only, for as long as a class needs it:
//     node web/serve.mjs [SITE_DIR] [PORT]
// (defaults: build-web/site and 8000; port 0 takes a free one). Prints the address.
// Every request gets an answer and none can stop the server: a malformed one gets 400, a
// path outside the folder 403, a method other than GET and HEAD 405. Files are sent
// compressed when the browser accepts it (the build's .br and .gz beside each file, else
// compressed here), with validators for conditional requests, to be revalidated on each
// use: a 304 costs one round trip, and the page's service worker keeps the site anyway.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";
import { promisify } from "node:util";
import { brotliCompress, constants as zlibConstants, gzip } from "node:zlib";

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
};
const compressible = new Set([".html", ".js", ".mjs", ".css", ".json", ".wasm", ".svg", ".txt"]);

// Preferred first. `file` is the precompressed sibling the build writes.
const codings = [
    { name: "br", file: ".br", compress: promisify(brotliCompress), options: { params: { [zlibConstants.BROTLI_PARAM_QUALITY]: 5 } } },
    { name: "gzip", file: ".gz", compress: promisify(gzip), options: { level: 6 } },
];

// The content codings that an Accept-Encoding header allows (q above 0), as a set of names.
function acceptedCodings(header) {
    const weights = new Map();
    for (const part of (header ?? "").split(",")) {
        const [token, ...params] = part.trim().toLowerCase().split(";").map((p) => p.trim());
        const q = params.find((p) => p.startsWith("q="));
        if (token) weights.set(token, q === undefined ? 1 : Number(q.slice(2)));
    }
    const allowed = (name) => (weights.has(name) ? weights.get(name) : weights.get("*")) > 0;
    return new Set(codings.map((c) => c.name).filter(allowed));
}

// The site path of a request target, or an HTTP status when there is none: 400 for a
// target that is not a path (or an absolute URL of one) or whose escapes are malformed.
function targetPath(target) {
    const absolute = /^https?:\/\/[^/?#]*/i.exec(target);
    let path = absolute ? target.slice(absolute[0].length) || "/" : target;
    if (!path.startsWith("/")) return 400;
    path = path.split(/[?#]/, 1)[0];
    try {
        path = decodeURIComponent(path);
    } catch {
        return 400;
    }
    if (path.includes("\0")) return 400;
    return path;
}

// The file that a site path names inside `top`, or 403 when it lies outside.
function siteFile(top, path) {
    const file = resolve(top, "." + (path.endsWith("/") ? path + "index.html" : path));
    return file.startsWith(top + sep) ? file : 403;
}

// The validator of one representation: the file's size and time, and the coding sent.
function entityTag(info, coding) {
    const tag = `${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}`;
    return coding ? `"${tag}-${coding}"` : `"${tag}"`;
}

// Whether the request's validators say the browser holds this very representation.
function notModified(request, tag, modified) {
    const match = request.headers["if-none-match"];
    if (match !== undefined) {
        const weakless = (t) => t.trim().replace(/^W\//, "");
        return match.trim() === "*" || match.split(",").map(weakless).includes(tag);
    }
    const since = Date.parse(request.headers["if-modified-since"] ?? "");
    return !Number.isNaN(since) && Math.floor(modified / 1000) * 1000 <= since;
}

async function fileIfThere(file) {
    try {
        const info = await stat(file);
        return info.isFile() ? info : null;
    } catch {
        return null;
    }
}

async function respond(top, request, response) {
    if (request.method !== "GET" && request.method !== "HEAD") {
        response.writeHead(405, { Allow: "GET, HEAD", "Content-Length": 0 }).end();
        return;
    }
    const path = targetPath(request.url);
    const file = typeof path === "number" ? path : siteFile(top, path);
    if (typeof file === "number") {
        response.writeHead(file, { "Content-Length": 0 }).end();
        return;
    }
    const info = await fileIfThere(file);
    if (!info) {
        response.writeHead(404, { "Content-Length": 0 }).end();
        return;
    }
    const extension = extname(file);
    const headers = {
        "Content-Type": types[extension] ?? "application/octet-stream",
        "Cache-Control": "no-cache",
        "Last-Modified": new Date(info.mtimeMs).toUTCString(),
        "X-Content-Type-Options": "nosniff",
    };
    let coding = null;
    let source = file;
    if (compressible.has(extension)) {
        headers.Vary = "Accept-Encoding";
        const accepted = acceptedCodings(request.headers["accept-encoding"]);
        coding = codings.find((c) => accepted.has(c.name)) ?? null;
        // A precompressed file older than its original (edited by hand since) is stale.
        const made = coding && (await fileIfThere(file + coding.file));
        if (made && made.mtimeMs >= info.mtimeMs) source = file + coding.file;
    }
    headers.ETag = entityTag(info, coding?.name);
    if (notModified(request, headers.ETag, info.mtimeMs)) {
        response.writeHead(304, headers).end();
        return;
    }
    let body = await readFile(source);
    if (coding && source === file) body = await coding.compress(body, coding.options);
    if (coding) headers["Content-Encoding"] = coding.name;
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
}

// Starts serving `root` on 127.0.0.1; resolves to the server once it listens, rejects
// with the listening error (say, EADDRINUSE) if it cannot.
export function serve(root, port = 0) {
    const top = resolve(root);
    const server = createServer((request, response) => {
        // A stream error (a browser gone mid-answer) ends that exchange only.
        request.on("error", () => response.destroy());
        response.on("error", () => response.destroy());
        respond(top, request, response).catch(() => {
            if (response.headersSent) response.destroy();
            else response.writeHead(500, { "Content-Length": 0 }).end();
        });
    });
    server.on("clientError", (error, socket) => {
        const status = error.code === "HPE_HEADER_OVERFLOW" ? "431 Request Header Fields Too Large" : "400 Bad Request";
        if (socket.writable && !socket.destroyed) socket.end(`HTTP/1.1 ${status}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
        else socket.destroy();
    });
    // CONNECT comes here, not as a request; without this the connection would just close.
    server.on("connect", (request, socket) => {
        socket.on("error", () => socket.destroy());
        socket.end("HTTP/1.1 405 Method Not Allowed\r\nAllow: GET, HEAD\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    });
    return new Promise((done, fail) => {
        server.once("error", fail);
        server.listen(port, "127.0.0.1", () => {
            server.off("error", fail);
            server.on("error", (error) => console.error(`serve.mjs: ${error.message}`));
            done(server);
        });
    });
}

const usage = `usage: node web/serve.mjs [SITE_DIR] [PORT]
Serves the built site SITE_DIR (default build-web/site) at http://127.0.0.1:PORT/
(default port 8000; 0 takes a free one), on this machine only.`;

async function main(args) {
    if (args.includes("--help") || args.includes("-h")) {
        console.log(usage);
        return 0;
    }
    const [root = "build-web/site", portText = "8000", ...rest] = args;
    const port = Number(portText);
    if (rest.length > 0 || !/^\d+$/.test(portText) || port > 65535) {
        console.error(`serve.mjs: expected at most a folder and a port number from 0 to 65535\n${usage}`);
        return 2;
    }
    if (!(await fileIfThere(resolve(root, "index.html")))) {
        console.error(`serve.mjs: ${root} holds no index.html: build the site first (cmake --build --preset web) or name its folder`);
        return 1;
    }
    try {
        const server = await serve(root, port);
        console.log(`Serving on http://127.0.0.1:${server.address().port}/`);
        return null;
    } catch (error) {
        if (error.code === "EADDRINUSE")
            console.error(`serve.mjs: port ${port} is already in use; choose another: node web/serve.mjs ${root} PORT (0 takes a free one)`);
        else if (error.code === "EACCES")
            console.error(`serve.mjs: port ${port} is not open to this user; choose one above 1023: node web/serve.mjs ${root} PORT`);
        else console.error(`serve.mjs: cannot listen on 127.0.0.1:${port}: ${error.message}`);
        return 1;
    }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
    const status = await main(process.argv.slice(2));
    if (status !== null) process.exitCode = status;
}
