// The dialogues the browser tests type, each on the native program at a terminal and on
// the page: `steps` are typed one by one, each when the program waits for input (see
// keys.mjs for how keys are written); then Enter is pressed at each pause until the
// program ends. `exit` is the exit code both must end with.
export const exampleDialogues = [
    { name: "quadratic", program: "quadratic", steps: ["1\r", "-3\r", "2\r"], exit: 0 },
    { name: "quadratic with negative roots", program: "quadratic", steps: ["2\r", "10\r", "12\r"], exit: 0 },
    { name: "rootofsquares", program: "rootofsquares", steps: ["3\r", "\r", "4\r"], exit: 0 },
    { name: "cformula", program: "cformula", steps: ["3\r", "4\r"], exit: 0 },
    { name: "cformula in 16-bit arithmetic", program: "cformula", steps: ["10\r", "5\r"], exit: 0 },
    { name: "hypotenuse", program: "hypotenuse", steps: ["3\r", "4\r"], exit: 0 },
    { name: "rootdiff", program: "rootdiff", steps: ["2\r"], exit: 0 },
    { name: "funcvalue", program: "funcvalue", steps: ["1\r"], exit: 0 },
    { name: "addition", program: "addition", steps: ["2\r", "3\r"], exit: 0 },
    { name: "addition wrapping at 16 bits", program: "addition", steps: ["32767\r", "1\r"], exit: 0 },
    { name: "formulas", program: "formulas", steps: ["5\r", "7\r"], exit: 0 },
    { name: "derivative", program: "derivative", steps: ["4\r"], exit: 0 },
    { name: "matrixmax", program: "matrixmax", steps: ["2\r", "1\r", "5\r", "-3\r", "4\r"], exit: 0 },
    { name: "matrixprint", program: "matrixprint", steps: ["2\r", "3\r", "1\r", "2\r", "3\r", "4\r", "5\r", "6\r"], exit: 0 },
];

// "1234567890123…", n digits.
const digits = (n) => "1234567890".repeat(Math.ceil(n / 10)).slice(0, n);

// The line discipline and the ends of a program.
export const keyDialogues = [
    { name: "Backspace edits the line", program: "addition", steps: ["12\x7f\x7f7\r", "40\x7f\r"], exit: 0 },
    { name: "Backspace over Cyrillic and a control key", program: "addition", steps: ["5ы\x7f\r", "2\x01\x7f\r"], exit: 0 },
    { name: "Ctrl-U erases the line", program: "addition", steps: ["123\x154\r", "5\r"], exit: 0 },
    { name: "Ctrl-W erases the last word", program: "addition", steps: ["1 23 45\x17\x176\r", "2\r"], exit: 0 },
    { name: "Ctrl-D on an empty line ends the input", program: "addition", steps: ["\x04"], exit: 0 },
    { name: "Ctrl-D after a number delivers it", program: "derivative", steps: ["7\x04", "\r"], exit: 0 },
    { name: "Ctrl-C at a prompt", program: "formulas", steps: ["5\r", "\x03"], exit: 255 },
    { name: "Ctrl-C in a typed line", program: "quadratic", steps: ["1\r", "-3\r", "2\r", "12\x03"], exit: 255 },
    { name: "Backspace goes back across a wrapped row", program: "addition", steps: [digits(100) + "\x7f".repeat(30) + "\r"], exit: 106 },
    { name: "Ctrl-U erases a line wrapped over two rows", program: "addition", steps: [digits(100) + "\x7f".repeat(30) + "\x15" + "5\r", "3\r"], exit: 0 },
    { name: "Ctrl-W erases a word wrapped over two rows", program: "addition", steps: ["4 " + digits(90) + "\x17\r", "3\r"], exit: 0 },
    { name: "Backspace after a full row", program: "addition", steps: [digits(78) + "\x7f\r"], exit: 106 },
    { name: "Backspace over an Escape and a pasted escape sequence", program: "addition", steps: ["1\x1b[2J\x7f\x7f\x7f\x7f\r", "2\r"], exit: 0 },
    { name: "a run-time error: a bad number", program: "addition", steps: ["2\r", "12x\r"], exit: 106 },
    { name: "a run-time error: division by zero", program: "quadratic", steps: ["0\r", "1\r", "1\r"], exit: 200 },
];
