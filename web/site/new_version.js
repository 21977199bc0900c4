// A new build of the site, copied onto the server while the page is open, takes over from
// the service worker that loaded the page. The page keeps running the build it was loaded
// with (program_build.js) and says that a new one is there, with a button that reloads.
export function offerNewVersion(notice, button) {
    const workers = navigator.serviceWorker;
    if (!workers) return;
    // On the first visit the page is loaded without the worker, which then claims it: that
    // first change of controller brings no new version.
    let claimed = workers.controller !== null;
    workers.addEventListener("controllerchange", () => {
        if (claimed) notice.hidden = false;
        claimed = true;
    });
    button.addEventListener("click", () => location.reload());
}
