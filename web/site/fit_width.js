// The terminal's 80 columns fit the width they are given, on a phone as at 200% zoom: the
// font shrinks from its usual size down to the smallest that stays readable. Narrower
// than that, the terminal's box scrolls sideways by itself and the page does not.
//
// With an input line under the terminal (touch screens), its 25 rows and the line fit the
// height of what is visible too (the visual viewport, which the on-screen keyboard takes
// from), so that a prompt and the line it is answered in are on the screen together, as
// on a phone held sideways. Where even the smallest font is too tall for that, the box
// shows the rows down to the cursor's, just above the line.
export const LARGEST_FONT = 16; // CSS pixels, the terminal's usual size
export const SMALLEST_FONT = 6; // 80 columns at this size are about 290 CSS pixels wide

// Keeps term's font fitted to the content width of box, which holds the terminal's
// element (with its padding), and, given the form of the input line, to the height.
export function fitToWidth(term, box, inputLine = null) {
    const screen = term.element.querySelector(".xterm-screen");
    const padded = term.element.parentElement;
    let room = null;
    const fit = () => {
        const now = { width: box.clientWidth, height: inputLine ? heightRoom(padded, inputLine) : Infinity };
        // A change of height only, perhaps by the fit itself, needs no new fit.
        if (room && now.width === room.width && now.height === room.height) return;
        room = now;
        const style = getComputedStyle(padded);
        const width = room.width - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        const height = room.height - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
        const perPixel = {
            width: screen.offsetWidth / term.options.fontSize, // the columns' width per font pixel
            height: screen.offsetHeight / term.options.fontSize,
        };
        const fits = Math.min(width / perPixel.width, height / perPixel.height);
        let size = Math.min(LARGEST_FONT, Math.max(SMALLEST_FONT, Math.floor(2 * fits) / 2));
        set(term, size);
        // The cells are whole device pixels, so the estimate may be a little too large.
        const tooLarge = () => screen.offsetWidth > width || screen.offsetHeight > height;
        while (tooLarge() && size > SMALLEST_FONT) set(term, (size -= 0.5));
        if (inputLine) box.style.maxHeight = `${Math.floor(room.height)}px`;
        showCursorRow(term, box);
    };
    new ResizeObserver(fit).observe(box);
    if (inputLine) {
        window.visualViewport?.addEventListener("resize", fit);
        term.onCursorMove(() => showCursorRow(term, box));
        term.onRender(() => showCursorRow(term, box));
    }
    fit();
}

// The height the terminal's box may take: what is visible, less the input line under it.
function heightRoom(padded, inputLine) {
    const visible = window.visualViewport?.height ?? window.innerHeight;
    const line = inputLine.getBoundingClientRect();
    const margins = parseFloat(getComputedStyle(inputLine).marginTop) + parseFloat(getComputedStyle(inputLine).marginBottom);
    return Math.max(0, visible - line.height - margins);
}

// In a box shorter than the terminal, the rows down to the cursor's.
function showCursorRow(term, box) {
    if (box.scrollHeight <= box.clientHeight) return;
    const rows = term.element.querySelector(".xterm-rows");
    const row = rows?.children[term.buffer.active.cursorY];
    if (!row) return;
    const bottom = row.getBoundingClientRect().bottom - box.getBoundingClientRect().top + box.scrollTop;
    box.scrollTop = Math.max(0, bottom - box.clientHeight);
}

function set(term, size) {
    if (term.options.fontSize !== size) term.options.fontSize = size;
}
