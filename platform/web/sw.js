// The page's service worker: the build's files, cached on the first visit, so later visits
// download nothing and a reload with the network off still plays. The build writes its hash
// and its file list in below.
const BUILD = '@BUILD@';
const FILES = ['@FILES@'];
// The SHA-256 of the files a damaged copy would break quietly, by name.
const DIGESTS = { '@DIGESTS@': '' };
const CACHE = 'vexa-' + BUILD;

// All of a build's files or none: a cache is complete before this worker takes over. It takes
// over only when no page of the old build is open (no skipWaiting), so a game running on the
// old files finishes on them, and the next load uses the new ones.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((name) => new Request(name, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('vexa-') && name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  // The page itself, whatever its address in the folder ("./" or "index.html"), is kept as "./".
  const request = event.request.mode === 'navigate' ? new URL('./', self.registration.scope).href : event.request;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true })
    .then((hit) => (hit ? intact(cache, request, hit) : null)))
    .then((hit) => hit || fetch(event.request)));
});

// A kept copy that is no longer the build's (damaged on disk) is dropped, and the network asked.
function intact(cache, request, hit) {
  const name = new URL(hit.url || request.url || request).pathname.replace(/.*\//, '');
  const digest = DIGESTS[name];
  if (!digest) return hit;
  return hit.clone().arrayBuffer().then((bytes) => crypto.subtle.digest('SHA-256', bytes)).then((sum) => {
    const found = Array.from(new Uint8Array(sum), (b) => b.toString(16).padStart(2, '0')).join('');
    if (found === digest) return hit;
    return cache.delete(request, { ignoreSearch: true }).then(() => null);
  });
}
