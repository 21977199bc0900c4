// web/serve.mjs as a teacher runs it: a child process, asked for a free port, and plain
// HTTP requests to it from here.
import { spawn } from "node:child_process";
import { request } from "node:http";
import { connect } from "node:net";
import { fileURLToPath } from "node:url";

export const serverScript = fileURLToPath(new URL("../serve.mjs", import.meta.url));

// Runs serve.mjs with `args` until it ends: its exit status and what it wrote. One that
// still runs after `limit` ms is stopped, with status null.
export function runServer(args, limit = 60_000) {
    return new Promise((done, fail) => {
        const child = spawn(process.execPath, [serverScript, ...args], { stdio: ["ignore", "pipe", "pipe"] });
        const timer = setTimeout(() => child.kill(), limit);
        child.on("exit", () => clearTimeout(timer));
        let stdout = "";
        let stderr = "";
        child.stdout.on("data", (data) => (stdout += data));
        child.stderr.on("data", (data) => (stderr += data));
        child.on("error", fail);
        child.on("close", (status) => done({ status, stdout, stderr }));
    });
}

// Starts serve.mjs on `root` and a free port; resolves once it has said where it listens.
export function startServer(root) {
    return new Promise((done, fail) => {
        const child = spawn(process.execPath, [serverScript, root, "0"], { stdio: ["ignore", "pipe", "pipe"] });
        const server = {
            child,
            stderr: "",
            origin: null,
            port: null,
            stop() {
                if (child.exitCode === null && child.signalCode === null) child.kill();
                return new Promise((stopped) => (child.exitCode !== null || child.signalCode !== null ? stopped() : child.once("close", stopped)));
            },
        };
        let stdout = "";
        child.stderr.on("data", (data) => (server.stderr += data));
        child.stdout.on("data", (data) => {
            stdout += data;
            const address = /^Serving on (http:\/\/127\.0\.0\.1:(\d+))\/$/m.exec(stdout);
            if (address && server.port === null) {
                server.origin = address[1];
                server.port = Number(address[2]);
                done(server);
            }
        });
        child.on("error", fail);
        child.on("close", (status) => {
            if (server.port === null) fail(new Error(`serve.mjs ended with ${status} before listening: ${server.stderr}`));
        });
    });
}

// One request through node:http: { status, headers, body } with the body as sent.
export function get(port, path, { method = "GET", headers = {} } = {}) {
    return new Promise((done, fail) => {
        const outgoing = request({ host: "127.0.0.1", port, path, method, headers, agent: false }, (response) => {
            const chunks = [];
            response.on("data", (chunk) => chunks.push(chunk));
            response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
            response.on("error", fail);
        });
        outgoing.on("error", fail);
        outgoing.end();
    });
}

// Sends `bytes` as they are on a fresh connection and resolves to the status line of the
// answer (or "" if the server closed the connection without one).
export function rawRequest(port, bytes) {
    return new Promise((done, fail) => {
        const socket = connect(port, "127.0.0.1");
        let answer = Buffer.alloc(0);
        const finish = () => {
            socket.destroy();
            done(answer.toString("latin1").split("\r\n", 1)[0]);
        };
        socket.on("connect", () => socket.write(bytes));
        socket.on("data", (data) => {
            answer = Buffer.concat([answer, data]);
            if (answer.includes("\r\n")) finish();
        });
        socket.on("end", finish);
        socket.on("error", (error) => (error.code === "ECONNRESET" ? finish() : fail(error)));
    });
}

// Sends `bytes` and goes at once, as a browser closed mid-request does.
export function abandonedRequest(port, bytes) {
    return new Promise((done) => {
        const socket = connect(port, "127.0.0.1", () => socket.end(bytes, () => socket.destroy()));
        socket.on("error", () => {});
        socket.on("close", done);
    });
}
