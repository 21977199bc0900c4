// The terminal's 80 columns fit the width they are given, on a phone as at 200% zoom: the
// font shrinks from its usual size down to the smallest that stays readable. Narrower
// than that, the terminal's box scrolls sideways by itself and the page does not.
export const LARGEST_FONT = 16; // CSS pixels, the terminal's usual size
export const SMALLEST_FONT = 6; // 80 columns at this size are about 290 CSS pixels wide

// Keeps term's font fitted to the content width of box, which holds the terminal's
// element (with its padding).
export function fitToWidth(term, box) {
    const screen = term.element.querySelector(".xterm-screen");
    const padded = term.element.parentElement;
    let width = -1;
    const fit = () => {
        if (box.clientWidth === width) return; // a change of height only, perhaps by the fit itself
        width = box.clientWidth;
        const style = getComputedStyle(padded);
        const room = width - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        const perPixel = screen.offsetWidth / term.options.fontSize; // columns' width per font pixel
        let size = Math.min(LARGEST_FONT, Math.max(SMALLEST_FONT, Math.floor((2 * room) / perPixel) / 2));
        set(term, size);
        // The cells are whole device pixels, so the estimate may be a little too large.
        while (screen.offsetWidth > room && size > SMALLEST_FONT) set(term, (size -= 0.5));
    };
    new ResizeObserver(fit).observe(box);
    fit();
}

function set(term, size) {
    if (term.options.fontSize !== size) term.options.fontSize = size;
}
