// On a touch screen the keys are typed into a real text field under the terminal, and
// the line goes to the line discipline once, on Enter: an on-screen keyboard's
// composition, suggestions and corrections then happen inside the field as in any form,
// where the terminal widget would see them as a stream of edits. The buttons beside it
// give the keys such keyboards lack; a key button also hands over what the field holds,
// as a terminal would have had it typed before the key. Text with line ends put into the
// field (a paste, voice input, a keyboard's commit) is handed over line by line, each
// line as if typed and ended with Enter, as the terminal takes such a paste; what follows
// the last line end stays in the field.
export const touchScreen = () => matchMedia("(pointer: coarse)").matches;

const lineEnd = /\r\n|\r|\n/;

// send(keys) gives keys to the line discipline.
export function useInputLine(form, field, terminalElement, send) {
    form.hidden = false;
    const hand = (end) => {
        const line = field.value;
        field.value = "";
        send(line + end);
        field.focus();
    };
    form.addEventListener("submit", (event) => {
        event.preventDefault();
        hand("\r");
    });
    for (const button of form.querySelectorAll("button[data-key]")) {
        button.addEventListener("click", () => hand(button.dataset.key));
    }
    // The field would join the lines with spaces, or drop the line ends.
    const putLines = (event, text) => {
        if (text === null || !lineEnd.test(text)) return;
        event.preventDefault();
        const { selectionStart: from, selectionEnd: to, value } = field;
        const lines = (value.slice(0, from) + text).split(lineEnd);
        const rest = lines.pop();
        field.value = rest + value.slice(to);
        field.setSelectionRange(rest.length, rest.length);
        send(lines.map((line) => line + "\r").join(""));
    };
    field.addEventListener("paste", (event) => putLines(event, event.clipboardData?.getData("text/plain") ?? null));
    field.addEventListener("beforeinput", (event) => {
        if (event.cancelable && event.inputType.startsWith("insert"))
            putLines(event, event.data ?? event.dataTransfer?.getData("text/plain") ?? null);
    });
    // A tap on the terminal opens the keyboard for the field, not for the widget; the
    // field is kept in sight, with the terminal above it.
    terminalElement.addEventListener("focusin", () => field.focus());
    field.addEventListener("focus", () => form.scrollIntoView({ block: "end" }));
}
