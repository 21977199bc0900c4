// The processes and folders a browser engine needs for the tests: a temporary folder, a
// free port on 127.0.0.1, a display server, and the end of a process with everything it
// started, by their PIDs. The waits here wait for a state, with a generous limit.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { accessSync, constants, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

export const startLimit = 120_000; // ms for a browser, a driver or a display to come up

export function temporaryFolder(purpose) {
    const path = mkdtempSync(join(tmpdir(), `web-tests-${purpose}-`));
    return { path, remove: () => rmSync(path, { recursive: true, force: true }) };
}

export async function freePort() {
    const probe = createServer();
    probe.listen(0, "127.0.0.1");
    await once(probe, "listening");
    const { port } = probe.address();
    probe.close();
    await once(probe, "close");
    return port;
}

// Polls `ready` until it gives a value other than undefined, or fails with `what`.
export async function waitUntil(what, ready, limit = startLimit) {
    const end = Date.now() + limit;
    for (;;) {
        const value = await ready();
        if (value !== undefined) return value;
        if (Date.now() > end) throw new Error(`${what}: not within ${limit / 1000} s`);
        await sleep(20);
    }
}

function children(pid) {
    try {
        return readdirSync(`/proc/${pid}/task`).flatMap((task) =>
            readFileSync(`/proc/${pid}/task/${task}/children`, "utf8").split(" ").filter(Boolean).map(Number),
        );
    } catch {
        return []; // gone
    }
}

// The process and all its descendants, parents first.
export function processTree(pid) {
    const tree = [pid];
    for (let i = 0; i < tree.length; ++i) tree.push(...children(tree[i]));
    return tree;
}

function running(pid) {
    try {
        const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
        return stat[stat.lastIndexOf(")") + 2] !== "Z";
    } catch {
        return false;
    }
}

function signal(pid, name) {
    try {
        process.kill(pid, name);
    } catch {
        // already gone
    }
}

// Ends the processes: asked first, killed once the grace time is over; resolves when
// none of them runs. `pids` are taken as they are now, so take them before a process
// that would leave its children to the system is ended.
export async function endProcesses(pids, grace = 10_000) {
    for (const pid of pids) signal(pid, "SIGTERM");
    const end = Date.now() + grace;
    while (pids.some(running) && Date.now() < end) await sleep(20);
    for (const pid of pids.filter(running)) signal(pid, "SIGKILL");
    await waitUntil(`the end of processes ${pids.join(" ")}`, () => (pids.some(running) ? undefined : true), 30_000);
}

// A display of its own for a browser that cannot run without one: Xvfb picks a free
// display number and writes it on the descriptor given to -displayfd.
export async function startDisplay() {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"], {
        stdio: ["ignore", "ignore", "pipe", "pipe"],
    });
    let errors = "";
    xvfb.stderr.on("data", (chunk) => (errors += chunk));
    xvfb.on("error", (error) => (errors += error.message));
    let number = "";
    xvfb.stdio[3].on("data", (chunk) => (number += chunk));
    const gone = () => xvfb.exitCode !== null || xvfb.signalCode !== null;
    const outcome = await waitUntil("Xvfb's display number", () =>
        number.includes("\n") ? "shown" : gone() ? `exited (${xvfb.exitCode ?? xvfb.signalCode})` : undefined,
    ).catch((error) => error.message);
    if (outcome !== "shown") {
        await endProcesses([xvfb.pid]);
        throw new Error(`Xvfb ${outcome}: ${errors.trim()}`);
    }
    return { display: `:${number.trim()}`, pid: xvfb.pid, end: () => endProcesses([xvfb.pid]) };
}

// The path of an installed program (a path, or a name looked up on PATH), or an error
// that says which package brings it.
export function installed(names, packageName) {
    const paths = names.flatMap((name) =>
        name.includes("/") ? [name] : (process.env.PATH ?? "").split(":").map((dir) => join(dir, name)),
    );
    const path = paths.find((candidate) => {
        try {
            accessSync(candidate, constants.X_OK);
            return true;
        } catch {
            return false;
        }
    });
    if (path === undefined) throw new Error(`${names[0]} is missing: scripts/bootstrap-web installs it (${packageName})`);
    return path;
}
