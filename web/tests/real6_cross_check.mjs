// The real6 tool built for WebAssembly (under Node) against the native one: the same
// random lines of one operation through both, the answers compared line by line.
//
//   node --no-experimental-fetch real6_cross_check.mjs OPERATION COUNT WASM_TOOL NATIVE_TOOL
//
// Prints the count of differing answers (and the first few); exits 1 if there is any.
// The operands come from a fixed seed, so a run repeats exactly.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [operation, countText, wasmTool, nativeTool] = process.argv.slice(2);
const count = Number(countText);

// xorshift128 on 32-bit words: fast, and the same sequence on every machine.
const state = Uint32Array.of([...operation].reduce((h, c) => (Math.imul(h, 31) + c.charCodeAt(0)) >>> 0, 7), 362436069, 521288629, 88675123);
function next() {
    let t = state[3];
    const s = state[0];
    state[3] = state[2];
    state[2] = state[1];
    state[1] = s;
    t ^= t << 11;
    t ^= t >>> 8;
    state[0] = t ^ s ^ (s >>> 19);
    return state[0];
}
const below = (n) => next() % n;
const hex2 = (b) => b.toString(16).toUpperCase().padStart(2, "0");

// Mostly values near 1 (exponent byte 129), where results stay in range and rounding
// decides; some anywhere in range, zero, and the extremes that overflow or vanish.
function exponent() {
    const kind = below(10);
    if (kind < 6) return 129 + below(81) - 40;
    if (kind < 8) return below(256);
    if (kind < 9) return [0, 1, 2, 254, 255][below(5)];
    return 129 + below(5) - 2;
}

function real(e = exponent(), fraction = null) {
    const bytes = [e];
    for (let i = 0; i < 5; ++i) bytes.push(below(256));
    if (fraction) for (let i = 1; i < 6; ++i) bytes[i] = fraction[i];
    else if (below(8) === 0) for (let i = 1; i < 5; ++i) bytes[i] = [0, 0xff][below(2)]; // short or all-ones fractions
    return bytes;
}

const text = (bytes) => bytes.map(hex2).join("");

function realPair() {
    const x = real();
    const kind = below(4);
    if (kind === 0) return [x, real(x[0] + below(3) - 1 & 0xff)]; // near exponents: cancellation, carries
    if (kind === 1) return [x, real(x[0], x.map((b, i) => (i === 5 ? b ^ 0x80 : b)))]; // equal magnitude, other sign
    if (kind === 2) return [x, x.slice()];
    return [x, real()];
}

function decimalText() {
    const digits = (n) => Array.from({ length: n }, () => below(10)).join("");
    let t = ["", "-", "+"][below(3)];
    const form = below(6);
    if (form === 0) t += digits(1 + below(20));
    else if (form === 1) t += digits(below(4)) + "." + digits(1 + below(15));
    else if (form === 2) t += digits(1 + below(3)) + "." + digits(below(12)) + ["e", "E"][below(2)] + ["", "-", "+"][below(3)] + digits(1 + below(2));
    else if (form === 3) t += "." + digits(1 + below(8)) + "E" + ["-", "+"][below(2)] + String(below(45));
    else if (form === 4) t += digits(1 + below(40)) + "e-" + digits(2);
    else t += digits(1 + below(5)) + ["x", ".", "e", "E+", "..1", "$1F", "1e"][below(7)];
    return t;
}

function line() {
    switch (operation) {
        case "add":
        case "sub":
        case "mul":
        case "div":
        case "cmp":
            return `${operation} ${realPair().map(text).join(" ")}`;
        case "from_int":
            return `from_int ${(next() | 0) >> below(32)}`;
        case "to_text":
            return `to_text ${text(real())} ${below(40) - 5} ${below(20) - 3}`;
        case "from_text":
            return `from_text ${decimalText()}`;
        default:
            return `${operation} ${text(real())}`;
    }
}

const dir = mkdtempSync(join(tmpdir(), "real6-cross-check-"));
try {
    const input = join(dir, "input");
    const lines = [];
    for (let i = 0; i < count; ++i) lines.push(line());
    writeFileSync(input, lines.join("\n") + "\n");
    const run = (command, args) =>
        execFileSync(command, args, { input: readFileSync(input), stdio: ["pipe", "pipe", "inherit"], maxBuffer: 1 << 30 });
    const native = run(nativeTool, []).toString().split("\n");
    const wasm = run(process.execPath, ["--no-experimental-fetch", wasmTool]).toString().split("\n");
    let differences = 0;
    for (let i = 0; i < Math.max(native.length, wasm.length); ++i) {
        if (native[i] === wasm[i]) continue;
        if (++differences <= 5) console.log(`line ${i + 1}: ${lines[i]}\n  native: ${native[i]}\n  wasm:   ${wasm[i]}`);
    }
    console.log(`${operation}: ${count} operations, ${native.length - 1} answers, ${differences} differences`);
    process.exitCode = differences === 0 && native.length === count + 1 ? 0 : 1;
} finally {
    rmSync(dir, { recursive: true, force: true });
}
