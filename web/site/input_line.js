// On a touch screen the keys are typed into a real text field under the terminal, and
// the line goes to the line discipline once, on Enter: an on-screen keyboard's
// composition, suggestions and corrections then happen inside the field as in any form,
// where the terminal widget would see them as a stream of edits. The buttons beside it
// give the keys such keyboards lack; a key button also hands over what the field holds,
// as a terminal would have had it typed before the key.
export const touchScreen = () => matchMedia("(pointer: coarse)").matches;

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
    // A tap on the terminal opens the keyboard for the field, not for the widget.
    terminalElement.addEventListener("focusin", () => field.focus());
}
