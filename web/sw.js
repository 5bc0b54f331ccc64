// The service worker: the whole site in one cache, so that a second visit plays offline. The
// build names the cache after the site's contents and lists every file with a hash of its own
// contents; a new build's worker fills its own cache and deletes the old ones.
//
// Every big file crosses the network once. On a first visit the page waits for this worker
// before it downloads the game, and the worker keeps a copy of each file as it passes through;
// so the install fetches only the small files. A later build's install takes every file whose
// hash did not change from the old cache and fetches only the changed ones.
const CACHE = '__CACHE_NAME__';
const FILES = __SITE_FILES__;  // file name (relative to the site) -> hash of its contents
const PASSED_ON_FIRST_VISIT = ['catseesaw.js', 'catseesaw.wasm', 'catseesaw.data'];

const scope = self.registration.scope;
// The cache key of a file holds its hash: equal keys in two builds' caches mean equal files.
const keyOf = (name) => scope + name + '?v=' + FILES[name];
// The site's file a request asks for (its address without settings), or null for others.
function fileOf(url) {
  const u = new URL(url);
  if (u.origin !== self.location.origin || !u.href.startsWith(scope)) return null;
  const name = u.pathname.slice(new URL(scope).pathname.length) || './';
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const older = (await caches.keys()).filter((n) => n !== CACHE && n.startsWith('catseesaw-'));
    const fetched = new Map();  // hash -> the download of that content ('./' is index.html)
    await Promise.all(Object.keys(FILES).map(async (name) => {
      const had = await caches.match(keyOf(name));
      if (had) return cache.put(keyOf(name), had);
      if (older.length === 0 && PASSED_ON_FIRST_VISIT.includes(name)) return;
      if (!fetched.has(FILES[name])) {
        // Past the browser's HTTP cache: a new build must never keep an old build's file.
        fetched.set(FILES[name], fetch(new Request(new URL(name, scope), { cache: 'reload' })).then((res) => {
          if (!res.ok) throw new Error(name + ': HTTP ' + res.status);
          return res.blob().then((body) => ({ body, headers: res.headers }));
        }));
      }
      const { body, headers } = await fetched.get(FILES[name]);
      await cache.put(keyOf(name), new Response(body, { headers }));
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  const name = req.method === 'GET' ? fileOf(req.url) : null;
  if (!name) return;
  // The page's settings ride in its address (?trace=1 ...): the cached page serves them all.
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(keyOf(name));
    if (hit) return hit;
    const res = await fetch(req.mode === 'navigate' ? req : new Request(new URL(name, scope), { cache: 'reload' }));
    if (res.ok && res.status === 200) event.waitUntil(cache.put(keyOf(name), res.clone()));
    return res;
  })());
});
