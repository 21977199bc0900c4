// A preview of a built site on this machine only, for the one person at it:
//     node web/serve.mjs [SITE_DIR] [PORT]
// (defaults: build-web/site and 8000; port 0 takes a free one). Prints the address. A class
// is served by a real web server (web/nginx.conf); this one listens on 127.0.0.1 alone.
// It answers GET and HEAD with the site's files, nothing outside the site's folder (a
// symbolic link that leads out is refused too: 403), and no request can stop it. A file
// goes as the build's brotli or gzip copy beside it when the browser takes that coding,
// to be revalidated on each use (the page's service worker keeps the site anyway).
import { createReadStream } from "node:fs";
import { realpath, stat } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
};

// The build's precompressed copies, preferred first.
const codings = [
    ["br", ".br"],
    ["gzip", ".gz"],
];

// Whether an Accept-Encoding header names `coding` (or "*") without q=0.
function accepts(header, coding) {
    return (header ?? "").split(",").some((part) => {
        const [token, ...params] = part.toLowerCase().split(";").map((p) => p.trim());
        return (token === coding || token === "*") && !params.some((p) => /^q=0(\.0*)?$/.test(p));
    });
}

// The site's file that a request's path names: { real, info }, or the status to answer
// instead. `top` is the site's real path; the file's real path, every symbolic link
// followed, must lie inside it too.
async function siteFile(top, path) {
    const named = resolve(top, "." + path);
    if (!named.startsWith(top + sep)) return 403;
    let real, info;
    try {
        real = await realpath(named);
        info = await stat(real);
    } catch {
        return 404;
    }
    if (!real.startsWith(top + sep)) return 403;
    return info.isFile() ? { real, info } : 404;
}

function end(response, status, headers = {}) {
    response.writeHead(status, { ...headers, "Content-Length": 0 }).end();
}

async function respond(top, request, response) {
    if (request.method !== "GET" && request.method !== "HEAD") return end(response, 405, { Allow: "GET, HEAD" });
    if (!request.url.startsWith("/")) return end(response, 400);
    let path;
    try {
        path = decodeURIComponent(request.url.split(/[?#]/, 1)[0]);
    } catch {
        return end(response, 400); // a malformed escape
    }
    if (path.includes("\0")) return end(response, 400);
    const file = path.endsWith("/") ? path + "index.html" : path;
    const found = await siteFile(top, file);
    if (typeof found === "number") return end(response, found);

    const headers = {
        "Content-Type": types[extname(file)] ?? "application/octet-stream",
        "Cache-Control": "no-cache",
        "X-Content-Type-Options": "nosniff",
        Vary: "Accept-Encoding",
    };
    let sent = found;
    for (const [coding, suffix] of codings) {
        if (!accepts(request.headers["accept-encoding"], coding)) continue;
        const copy = await siteFile(top, found.real.slice(top.length) + suffix);
        // A copy older than its original (edited by hand since) is stale.
        if (typeof copy === "object" && copy.info.mtimeMs >= found.info.mtimeMs) {
            headers["Content-Encoding"] = coding;
            sent = copy;
            break;
        }
    }
    headers["Content-Length"] = sent.info.size;
    response.writeHead(200, headers);
    if (request.method === "HEAD") return response.end();
    createReadStream(sent.real).on("error", () => response.destroy()).pipe(response);
}

// Starts serving `root` on 127.0.0.1; resolves to the server once it listens, rejects
// with the listening error (say, EADDRINUSE) if it cannot.
export async function serve(root, port = 0) {
    const top = await realpath(resolve(root));
    const server = createServer((request, response) => {
        response.on("error", () => response.destroy()); // a browser gone mid-answer
        respond(top, request, response).catch(() => (response.headersSent ? response.destroy() : end(response, 500)));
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
(default port 8000; 0 takes a free one), on this machine only: for a class, put the
folder on a web server (see the README).`;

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
    if (!(await stat(resolve(root, "index.html")).catch(() => null))?.isFile()) {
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
