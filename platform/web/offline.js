// The service worker (sw.js) keeps the page's files for later visits and for playing offline.
// Registered once the page has loaded and the game has started: its first install fetches and
// stores every file, which would otherwise take the time the game's start needs.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  const loaded = new Promise((resolve) => {
    if (document.readyState === 'complete') resolve();
    else window.addEventListener('load', resolve);
  });
  Promise.all([loaded, VexaPage.whenStarted]).then(() => navigator.serviceWorker.register('sw.js')).catch((e) => {
    VexaPage.sayWord('page-not-offline', { reason: e.message });
  });
}
