// The service worker: the whole site in one cache, so that a second visit plays offline. The
// build names the cache after the site's contents; a new build's worker fills its own cache
// and deletes the old ones.
const CACHE = '__CACHE_NAME__';
const FILES = __SITE_FILES__;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: a new build must never keep an old build's file.
  const fresh = FILES.map((f) => new Request(f, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  // The page's settings ride in its address (?trace=1 ...): the cached page serves them all.
  event.respondWith(
    caches.open(CACHE)
      .then((c) => c.match(req, { ignoreSearch: req.mode === 'navigate' }))
      .then((hit) => hit || fetch(req)));
});
