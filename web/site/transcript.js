// The dialogue as a student hands it in: the text of every row the terminal has written,
// the scrolled-off ones first, as the screen shows them: trailing blanks removed, no
// empty rows at the end, each row ended by CR LF as the programs end their lines.

// The text of a terminal (xterm.js) row, trailing blanks removed.
export const rowText = (line) => (line?.translateToString(true) ?? "").replace(/ +$/, "");

export function transcriptText(term) {
    const buffer = term.buffer.active;
    const rows = [];
    for (let y = 0; y < buffer.length; ++y) rows.push(rowText(buffer.getLine(y)));
    while (rows.length > 0 && rows.at(-1) === "") rows.pop();
    return rows.map((row) => row + "\r\n").join("");
}

// quadratic-2026-12-25-1430.txt: the program and the local time, to the minute.
export function transcriptName(program, time) {
    const two = (n) => String(n).padStart(2, "0");
    const day = `${time.getFullYear()}-${two(time.getMonth() + 1)}-${two(time.getDate())}`;
    return `${program}-${day}-${two(time.getHours())}${two(time.getMinutes())}.txt`;
}
