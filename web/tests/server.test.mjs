// The preview server (web/serve.mjs) as a child process on a free port: what it answers
// to good, malformed and hostile requests (symbolic links out of the site included), the
// build's precompressed copies, its arguments and start-up failures, and a fuzz of
// request paths that it must survive. SITE_DIR is the built site.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import { abandonedRequest, get, rawRequest, runServer, startServer } from "./server_process.mjs";

const siteDir = process.env.SITE_DIR ?? "build-web/site";
const secret = "not for students";

// A small site of its own beside a folder whose name begins with the site's, which must
// stay out of reach.
const fixture = mkdtempSync(join(tmpdir(), "serve-test-"));
const fixtureSite = join(fixture, "site");
const fixtureFiles = {
    "index.html": "<!doctype html><title>fixture</title>\n",
    "page.js": `export const text = ${JSON.stringify("строка ".repeat(400))};\n`,
    "page.js.gz": "the gzip copy",
    "page.js.br": "the brotli copy",
    "stale.js": "// newer than its precompressed files\n".repeat(50),
    "data.bin": "\x00\x01\x02 raw bytes",
    "sub/inner.css": "body { margin: 0 }\n".repeat(20),
};
function makeFixture() {
    for (const [name, text] of Object.entries(fixtureFiles)) {
        mkdirSync(join(fixtureSite, name, ".."), { recursive: true });
        writeFileSync(join(fixtureSite, name), text);
    }
    // Precompressed files that no longer match: sent, they would decompress to this.
    writeFileSync(join(fixtureSite, "stale.js.gz"), "old");
    writeFileSync(join(fixtureSite, "stale.js.br"), "old");
    const past = new Date(Date.now() - 3600_000);
    utimesSync(join(fixtureSite, "stale.js.gz"), past, past);
    utimesSync(join(fixtureSite, "stale.js.br"), past, past);
    mkdirSync(join(fixture, "site-private"));
    writeFileSync(join(fixture, "site-private", "secret.txt"), secret);
    writeFileSync(join(fixture, "secret.txt"), secret);
    // Symbolic links out of the site: to a file beside it, a folder beside it, a system
    // file; and one that stays inside, which is served.
    symlinkSync(join(fixture, "secret.txt"), join(fixtureSite, "link.txt"));
    symlinkSync(join(fixture, "site-private"), join(fixtureSite, "private"));
    symlinkSync("/etc/passwd", join(fixtureSite, "passwd.txt"));
    symlinkSync("page.js", join(fixtureSite, "inside.js"));
}

let site, built;

before(async () => {
    assert.ok(existsSync(join(siteDir, "index.html")), `${siteDir}/index.html is missing: build the site first`);
    makeFixture();
    site = await startServer(fixtureSite);
    built = await startServer(siteDir);
});

after(async () => {
    await site?.stop();
    await built?.stop();
    rmSync(fixture, { recursive: true, force: true });
});

// Whether the server is still there and well, after whatever a test sent it.
async function assertAlive(server) {
    assert.equal(server.child.exitCode, null, `the server ended: ${server.stderr}`);
    assert.equal((await get(server.port, "/")).status, 200);
    assert.equal(server.stderr, "");
}

describe("each request gets its status", () => {
    const cases = [
        ["/", 200],
        ["/index.html", 200],
        ["/index.html?run=addition", 200],
        ["/sub/inner.css", 200],
        ["/sub/../page.js", 200],
        ["/%70age.js", 200],
        ["/inside.js", 200], // a symbolic link to a file of the site
        ["http://127.0.0.1/page.js", 400], // the absolute form, which only proxies are sent
        ["/%E0%A4%A", 400], // a malformed escape
        ["/%", 400],
        ["/%zz", 400],
        ["/%C0%AF", 400], // an overlong UTF-8 form of "/"
        ["/page.js%00.html", 400],
        ["page.js", 400],
        ["*", 400],
        ["/..%2fsite-private/secret.txt", 403], // a sibling folder whose name begins with the site's
        ["/..%2Fsite-private%2Fsecret.txt", 403],
        ["/%2e%2e/site-private/secret.txt", 403],
        ["/../site-private/secret.txt", 403],
        ["/../secret.txt", 403],
        ["/sub/..%2f..%2fsecret.txt", 403],
        ["/..", 403],
        ["/link.txt", 403], // symbolic links that lead out of the site
        ["/passwd.txt", 403],
        ["/private/secret.txt", 403],
        ["/private/missing.txt", 404],
        ["/sub", 404], // a folder
        ["/sub/", 404], // a folder without an index.html
        ["/missing.js", 404],
        ["/page.js/", 404],
        ["/" + "a".repeat(5000), 404],
    ];
    for (const [path, status] of cases) {
        test(`GET ${path.length > 60 ? path.slice(0, 60) + "…" : path} → ${status}`, async () => {
            const answer = await get(site.port, path);
            assert.equal(answer.status, status);
            assert.ok(!answer.body.toString().includes(secret));
            if (status === 200) assert.ok(Object.values(fixtureFiles).includes(answer.body.toString("latin1")) ||
                Object.values(fixtureFiles).includes(answer.body.toString()));
        });
    }
    test("the server is still there", () => assertAlive(site));
});

describe("raw requests: what is not HTTP gets a 400", () => {
    const cases = [
        ["GARBAGE\r\n\r\n", "HTTP/1.1 400 Bad Request"],
        ["GET / HTTP/1.1\r\nHost: a\r\nno colon here\r\n\r\n", "HTTP/1.1 400 Bad Request"],
        ["GET /a b c HTTP/1.1\r\nHost: a\r\n\r\n", "HTTP/1.1 400 Bad Request"],
        ["GET / HTTP/9.9\r\nHost: a\r\n\r\n", "HTTP/1.1 400 Bad Request"],
        ["GET / HTTP/1.1\r\nHost: a\r\nX: " + "x".repeat(20000) + "\r\n\r\n", "HTTP/1.1 431 Request Header Fields Too Large"],
        ["GET /\x01 HTTP/1.1\r\nHost: a\r\n\r\n", "HTTP/1.1 400 Bad Request"],
        ["GET /%E0%A4%A HTTP/1.1\r\nHost: a\r\n\r\n", "HTTP/1.1 400 Bad Request"],
        ["GET /..%2fsite-private/secret.txt HTTP/1.1\r\nHost: a\r\n\r\n", "HTTP/1.1 403 Forbidden"],
        ["GET / HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK"],
        ["GET / HTTP/1.1\r\nHost: a\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n\r\n", "HTTP/1.1 200 OK"],
        ["CONNECT 127.0.0.1:22 HTTP/1.1\r\nHost: 127.0.0.1:22\r\n\r\n", ""], // closed, never tunnelled
    ];
    for (const [bytes, statusLine] of cases) {
        test(JSON.stringify(bytes.length > 60 ? bytes.slice(0, 60) + "…" : bytes), async () => {
            assert.equal(await rawRequest(site.port, bytes), statusLine);
        });
    }
    test("the server is still there", () => assertAlive(site));
});

describe("methods", () => {
    for (const method of ["POST", "PUT", "DELETE", "PATCH", "OPTIONS", "TRACE"]) {
        test(`${method} → 405, allowing GET and HEAD`, async () => {
            const answer = await get(site.port, "/index.html", { method });
            assert.equal(answer.status, 405);
            assert.equal(answer.headers.allow, "GET, HEAD");
        });
    }
});

const decompress = { br: brotliDecompressSync, gzip: gunzipSync };

describe("the build's precompressed copies, as Accept-Encoding allows", () => {
    const cases = [
        ["gzip, deflate, br", "br"],
        ["br", "br"],
        ["gzip", "gzip"],
        ["br;q=0, gzip", "gzip"],
        ["*", "br"],
        [" GZIP ; Q=1 ", "gzip"],
        ["identity", undefined],
        ["", undefined],
        ["gzip;q=0", undefined],
        ["deflate", undefined],
    ];
    const copies = { br: fixtureFiles["page.js.br"], gzip: fixtureFiles["page.js.gz"], undefined: fixtureFiles["page.js"] };
    for (const [accept, coding] of cases) {
        test(`Accept-Encoding "${accept}" → ${coding ?? "the file itself"}`, async () => {
            const answer = await get(site.port, "/page.js", { headers: { "Accept-Encoding": accept } });
            assert.equal(answer.status, 200);
            assert.equal(answer.headers["content-encoding"], coding);
            assert.equal(answer.headers["content-type"], "text/javascript; charset=utf-8");
            assert.equal(answer.headers.vary, "Accept-Encoding");
            assert.equal(Number(answer.headers["content-length"]), answer.body.length);
            assert.equal(answer.body.toString(), copies[coding]);
        });
    }

    test("a copy older than its original is not sent", async () => {
        for (const coding of ["br", "gzip"]) {
            const answer = await get(site.port, "/stale.js", { headers: { "Accept-Encoding": coding } });
            assert.equal(answer.headers["content-encoding"], undefined);
            assert.equal(answer.body.toString(), fixtureFiles["stale.js"]);
        }
    });

    test("HEAD gives GET's headers without the body", async () => {
        for (const encoding of ["", "gzip", "br"]) {
            const headers = { "Accept-Encoding": encoding };
            const full = await get(site.port, "/page.js", { headers });
            const head = await get(site.port, "/page.js", { method: "HEAD", headers });
            assert.equal(head.status, 200);
            assert.equal(head.body.length, 0);
            for (const name of ["content-type", "content-length", "content-encoding", "cache-control", "vary"])
                assert.equal(head.headers[name], full.headers[name], name);
            assert.equal(Number(head.headers["content-length"]), full.body.length);
        }
    });

    // Files the page loads, from the build: the build's own compressed bytes, which
    // decompress to the file.
    const builtFiles = ["index.html", "page.js", "service_worker.js", "vendor/xterm.js", "programs/quadratic.js",
        "programs/quadratic.wasm"];
    for (const file of builtFiles) {
        test(`the build's ${file}, in each coding`, async () => {
            const original = readFileSync(join(siteDir, file));
            for (const [coding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
                const answer = await get(built.port, `/${file}`, { headers: { "Accept-Encoding": coding } });
                assert.equal(answer.status, 200);
                assert.equal(answer.headers["content-encoding"], coding);
                assert.deepEqual(answer.body, readFileSync(join(siteDir, file + suffix)));
                assert.deepEqual(decompress[coding](answer.body), original);
            }
            const plain = await get(built.port, `/${file}`);
            assert.deepEqual(plain.body, original);
        });
    }
    test("types, revalidated on each use", async () => {
        for (const [file, type] of [["index.html", "text/html; charset=utf-8"], ["", "text/html; charset=utf-8"],
            ["page.js", "text/javascript; charset=utf-8"], ["style.css", "text/css; charset=utf-8"],
            ["programs.json", "application/json; charset=utf-8"], ["programs/addition.wasm", "application/wasm"],
            ["vendor/LICENSE", "application/octet-stream"]]) {
            const answer = await get(built.port, `/${file}`);
            assert.equal(answer.headers["content-type"], type, file);
            assert.equal(answer.headers["cache-control"], "no-cache", file);
        }
    });
});

describe("arguments and start-up", () => {
    test("--help says how to choose the folder and the port", async () => {
        const { status, stdout, stderr } = await runServer(["--help"]);
        assert.equal(status, 0);
        assert.equal(stderr, "");
        assert.match(stdout, /SITE_DIR/);
        assert.match(stdout, /PORT/);
    });

    test("a port in use: one line that names it and how to choose another, status 1", async () => {
        const { status, stdout, stderr } = await runServer([fixtureSite, String(site.port)]);
        assert.equal(status, 1);
        assert.equal(stdout, "");
        assert.equal(stderr.split("\n").filter(Boolean).length, 1, stderr);
        assert.match(stderr, new RegExp(`port ${site.port} is already in use`));
        assert.match(stderr, /choose another/);
        await assertAlive(site);
    });

    const failures = [
        [["/nonexistent/folder"], 1, /\/nonexistent\/folder holds no index\.html/],
        [[fixture], 1, /holds no index\.html/], // a folder, but not a site
        [[fixtureSite, "eighty"], 2, /port number/],
        [[fixtureSite, "70000"], 2, /port number/],
        [[fixtureSite, "-1"], 2, /port number/],
        [[fixtureSite, "8000", "extra"], 2, /at most a folder and a port/],
    ];
    for (const [args, expected, message] of failures) {
        test(`node serve.mjs ${args.join(" ")} → ${expected}`, async () => {
            const { status, stdout, stderr } = await runServer(args);
            assert.equal(status, expected);
            assert.equal(stdout, "");
            assert.match(stderr, message);
            assert.doesNotMatch(stderr, /at .*\.mjs:\d+/); // no stack trace
        });
    }
});

// A deterministic sequence from a seed (FUZZ_SEED to repeat a failing one).
function random(seed) {
    let state = seed >>> 0 || 1;
    return (n) => {
        state ^= state << 13;
        state ^= state >>> 17;
        state ^= state << 5;
        return (state >>> 0) % n;
    };
}

const pieces = ["/", "/", "..", ".", "%", "%2f", "%2F", "%2e", "%2E%2E", "%00", "%E0", "%A4", "%ff", "%C0%AF", "%", "%%",
    "\\", "?", "#", "&", ";", "site-private", "secret.txt", "index.html", "page.js", "sub", "programs", "~", "%u002e",
    "\u00e9", "%D0%B0", "a", "Z", "0", "//", "/./", "/../", "%5c", "+", "@", ":", "*"];

function hostilePath(next) {
    let path = next(4) === 0 ? "" : "/";
    const count = 1 + next(12);
    for (let i = 0; i < count; ++i) path += next(8) === 0 ? String.fromCharCode(33 + next(94)) : pieces[next(pieces.length)];
    return path;
}

async function inBatches(count, width, run) {
    for (let start = 0; start < count; start += width)
        await Promise.all(Array.from({ length: Math.min(width, count - start) }, (_, i) => run(start + i)));
}

describe("a fuzz of request paths", () => {
    const seed = Number(process.env.FUZZ_SEED ?? Date.now() % 1_000_000);
    const answers = new Set([200, 400, 403, 404]);

    test(`through node:http (seed ${seed})`, async () => {
        const next = random(seed);
        const paths = Array.from({ length: 3000 }, () => hostilePath(next));
        await inBatches(paths.length, 30, async (i) => {
            let answer;
            try {
                answer = await get(site.port, encodeURI(paths[i]).replace(/%25/g, "%"));
            } catch (error) {
                assert.fail(`${JSON.stringify(paths[i])}: ${error.message}`);
            }
            assert.ok(answers.has(answer.status), `${JSON.stringify(paths[i])} → ${answer.status}`);
            assert.ok(!answer.body.toString().includes(secret), `${JSON.stringify(paths[i])} reached the secret`);
        });
        await assertAlive(site);
    });

    test(`over raw sockets, bytes as they come (seed ${seed})`, async () => {
        const next = random(seed + 1);
        await inBatches(3000, 30, async () => {
            let target = hostilePath(next);
            if (next(3) === 0) target += String.fromCharCode(next(256)); // control bytes, blanks, bytes above 127
            const request = `GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\n${next(5) === 0 ? "X\r\n" : ""}\r\n`;
            if (next(10) === 0) {
                // A browser gone before the answer: sent half, or all and no reading.
                await abandonedRequest(site.port, request.slice(0, next(request.length)));
                return;
            }
            const statusLine = await rawRequest(site.port, Buffer.from(request, "latin1"));
            assert.match(statusLine, /^HTTP\/1\.1 (200|400|403|404) /, JSON.stringify(request));
        });
        await assertAlive(site);
    });
});
