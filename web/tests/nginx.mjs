// The site behind Debian's nginx, as a school's server would serve it: web/nginx.conf
// included in the location of the folder /exercises/, on a loopback port, plain HTTP or
// HTTPS with a throwaway certificate for 127.0.0.1 made here by openssl. nginx runs with
// a prefix of its own (configuration, pid file, logs, temporary files) and never as root:
// started as root, it runs as nobody, and the folders it reads are opened to others.
import { execFileSync, spawn } from "node:child_process";
import { chmodSync, mkdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { endProcesses, installed, listeningPort, ownProcess, processTree, temporaryFolder, waitUntil } from "./engines/processes.mjs";

const snippet = fileURLToPath(new URL("../nginx.conf", import.meta.url));
export const folder = "/exercises";

// The certificate, made once for all the servers of a test file; `spki` is the hash of
// its public key, which Chromium is told to trust (--ignore-certificate-errors-spki-list).
let certificate = null;
export function throwawayCertificate() {
    if (certificate) return certificate;
    const openssl = installed(["openssl"], "openssl");
    const dir = temporaryFolder("certificate").path;
    chmodSync(dir, 0o755);
    const key = join(dir, "key.pem");
    const cert = join(dir, "cert.pem");
    execFileSync(openssl, ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
        "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"], { stdio: "ignore" });
    chmodSync(key, 0o644); // for nginx as nobody; the key is thrown away with the folder
    const der = execFileSync(openssl, ["pkey", "-pubin", "-outform", "der"], {
        input: execFileSync(openssl, ["x509", "-pubkey", "-noout", "-in", cert]),
    });
    const spki = execFileSync(openssl, ["dgst", "-sha256", "-binary"], { input: der }).toString("base64");
    certificate = { key, cert, spki };
    return certificate;
}

// A port that was free a moment ago (nginx cannot be asked for any free one).
function freePort() {
    return new Promise((done, fail) => {
        const probe = createServer();
        probe.once("error", fail);
        probe.listen(0, "127.0.0.1", () => {
            const { port } = probe.address();
            probe.close(() => done(port));
        });
    });
}

function configuration(prefix, root, port, tls) {
    const listen = tls
        ? `listen 127.0.0.1:${port} ssl;\n        ssl_certificate ${tls.cert};\n        ssl_certificate_key ${tls.key};`
        : `listen 127.0.0.1:${port};`;
    return `daemon off;
worker_processes 1;
pid ${prefix}/nginx.pid;
error_log ${prefix}/error.log warn;
events { worker_connections 256; }
http {
    access_log off;
    client_body_temp_path ${prefix}/temp/body;
    proxy_temp_path ${prefix}/temp/proxy;
    fastcgi_temp_path ${prefix}/temp/fastcgi;
    uwsgi_temp_path ${prefix}/temp/uwsgi;
    scgi_temp_path ${prefix}/temp/scgi;
    server {
        ${listen}
        server_name 127.0.0.1;
        location ${folder}/ {
            alias ${resolve(root)}/;
            include ${snippet};
        }
    }
}
`;
}

// Opens `dir` and the folders above it to others' reading, as a web server's folder is
// (a temporary folder is not); a folder already open is left as it is.
function readableByOthers(dir) {
    for (let path = resolve(dir); path !== "/"; path = resolve(path, "..")) {
        const mode = statSync(path).mode & 0o7777;
        if ((mode & 0o005) !== 0o005) chmodSync(path, mode | 0o005);
    }
    execFileSync("chmod", ["-R", "o+rX", dir]);
}

// Starts nginx on `root`; resolves to { origin, stop() } once it listens. `origin` is the
// URL of the site's folder, without the final slash.
export async function startNginx(root, { https = false } = {}) {
    const nginx = installed(["nginx", "/usr/sbin/nginx"], "nginx");
    const dir = temporaryFolder("nginx");
    const prefix = dir.path;
    mkdirSync(join(prefix, "temp"));
    const asRoot = process.getuid?.() === 0;
    if (asRoot) {
        readableByOthers(root);
        readableByOthers(snippet.replace(/\/[^/]*$/, ""));
    }
    const tls = https ? throwawayCertificate() : null;
    for (let attempt = 0; ; ++attempt) {
        const port = await freePort();
        writeFileSync(join(prefix, "nginx.conf"), configuration(prefix, root, port, tls));
        if (asRoot) execFileSync("chown", ["-R", "nobody:nogroup", prefix]);
        const [command, args] = asRoot
            ? ["setpriv", ["--reuid=nobody", "--regid=nogroup", "--clear-groups", nginx]]
            : [nginx, []];
        const child = spawn(command, [...args, "-p", prefix, "-c", join(prefix, "nginx.conf"), "-e", join(prefix, "error.log")], {
            stdio: ["ignore", "ignore", "pipe"],
        });
        ownProcess(child.pid);
        let errors = "";
        child.stderr.on("data", (data) => (errors += data));
        const gone = () => child.exitCode !== null || child.signalCode !== null;
        const listening = await waitUntil("nginx listening", () => (gone() ? false : listeningPort(child.pid) === port ? true : undefined));
        if (listening) {
            const scheme = https ? "https" : "http";
            return {
                origin: `${scheme}://127.0.0.1:${port}${folder}`,
                port,
                errors: () => readFileSync(join(prefix, "error.log"), "utf8"),
                async stop() {
                    await endProcesses(processTree(child.pid));
                    dir.remove();
                },
            };
        }
        const log = errors + readFileSync(join(prefix, "error.log"), "utf8");
        if (!/Address already in use/.test(log) || attempt === 5) {
            dir.remove();
            throw new Error(`nginx did not start: ${log.trim()}`);
        }
    }
}
