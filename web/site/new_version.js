// A new build of the site, copied onto the server while the page is open, takes over from
// the service worker that loaded the page. The page keeps running the build it was loaded
// with (program_build.js) and says that a new one is there, with a button that reloads.
// Gives the function that says so, for a page that finds its files of two builds.
export function offerNewVersion(notice, button) {
    const say = () => (notice.hidden = false);
    button.addEventListener("click", () => location.reload());
    const workers = navigator.serviceWorker;
    if (!workers) return say;
    // On the first visit the page is loaded without the worker, which then claims it: that
    // first change of controller brings no new version.
    let claimed = workers.controller !== null;
    workers.addEventListener("controllerchange", () => {
        if (claimed) say();
        claimed = true;
    });
    return say;
}
