// Chromium from the system's packages in its mobile emulation: each device a context of
// its own with its viewport, touch and device pixel ratio.
import { execFileSync } from "node:child_process";
import { chromium } from "playwright-core";

export const devices = {
    phone: { viewport: { width: 375, height: 667 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
    tablet: { viewport: { width: 768, height: 1024 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
    // A desktop of 1280 by 800 at 200% zoom.
    zoomed: { viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 },
    // A phone held sideways; then with its keyboard up, which leaves about 200 pixels.
    landscape: { viewport: { width: 640, height: 360 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
    "landscape, keyboard up": { viewport: { width: 640, height: 200 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
    // Narrower than the terminal at its smallest font.
    narrow: { viewport: { width: 280, height: 600 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
};

export function launchEmulator() {
    const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"];
    if (process.getuid() === 0) args.push("--no-sandbox");
    const executablePath = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
    return chromium.launch({ executablePath, headless: true, args });
}
