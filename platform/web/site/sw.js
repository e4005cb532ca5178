// The game's offline copy. The page registers this worker after its first frame, so the
// worker never competes with the start for the link: it keeps what the page already fetched
// (asked again with validators, the browser's own copy answers), then fetches the rest one
// file at a time at low priority. Portraits come as the game shows them; the whole set only
// when the page asks, once the player has finished a level. A new build names a new cache;
// what an older one holds is kept when the server says it is unchanged.
'use strict';
const BUILD = '@BUILD@';
const CACHE = 'surname-quiz-' + BUILD;
// What a start needs, all of it fetched by the page before: kept at install.
const CORE = ['./', 'quiz.js', 'quiz.wasm', 'quiz.data', 'manifest.webmanifest', 'icon.svg',
  'lazy/files.txt'];
// Not needed to start: kept with the rest, in idle time.
// (The terms pages, every language's, are named by tools/web/finish_site.sh.)
const EXTRA = ['icon-192.png', 'icon-512.png', '@PAGES@'];

// One fetch per file at a time: a page's request for a file the worker is already fetching
// waits for that fetch instead of starting another.
const inflight = new Map();

// The site's address of a lazy asset, as the game names it (lazy/files.txt).
function lazyUrl(path) {
  const colon = path.indexOf(':');
  if (colon >= 0) {
    const pack = path.substring(0, colon);
    return 'lazy/' + pack.substring(0, pack.lastIndexOf('.')) + '/' + path.substring(colon + 1);
  }
  return 'lazy/' + path.substring(path.indexOf('/') + 1);
}

// Puts url into the cache unless it is there: an older build's copy when the server says
// it is unchanged (304), else the network's, through the browser's cache and its validators.
function keep(cache, url, priority) {
  const key = new URL(url, self.location.href).href;
  if (inflight.has(key)) return inflight.get(key);
  const job = (async () => {
    if (await cache.match(url, { ignoreVary: true })) return;
    const held = await caches.match(url, { ignoreVary: true });
    const tag = held && held.headers.get('ETag');
    let response;
    if (tag) {
      response = await fetch(url, { priority, cache: 'no-store', headers: { 'If-None-Match': tag } });
      if (response.status === 304) return cache.put(url, held);
    } else {
      response = await fetch(url, { priority, cache: 'no-cache' });
    }
    if (response.ok) await cache.put(url, response);
  })().finally(() => inflight.delete(key));
  inflight.set(key, job);
  return job;
}

async function lazyList() {
  const c = await caches.open(CACHE);
  const r = await c.match('lazy/files.txt', { ignoreVary: true });
  return r ? (await r.text()).split('\n').filter((l) => l) : [];
}

async function keepAll(urls) {
  const c = await caches.open(CACHE);
  for (const url of urls) await keep(c, url, 'low').catch(() => {});
}

// Everything but the portraits, after the core; and the portraits too where an older build
// held the whole set.
async function fillRest() {
  const list = await lazyList();
  await keepAll(EXTRA.concat(list.filter((p) => !p.includes(':')).map(lazyUrl)));
  const portraits = list.filter((p) => p.includes(':')).map(lazyUrl);
  const held = await Promise.all(portraits.map((u) => caches.match(u, { ignoreVary: true })));
  if (held.length && held.every((r) => r)) await keepAll(portraits);
  // An older worker still running when a new build took over leaves the caches to it.
  const active = self.registration.active;
  if (self.serviceWorker && active && active !== self.serviceWorker) return;
  for (const name of await caches.keys())
    if (name.startsWith('surname-quiz-') && name !== CACHE) await caches.delete(name);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const c = await caches.open(CACHE);
    for (const url of CORE) await keep(c, url, 'high');
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

// The page asks for the rest once it is drawn, and for the portraits once a level is done;
// each message keeps the worker alive until its files are in.
self.addEventListener('message', (event) => {
  const ask = event.data || {};
  if (ask.fillRest) event.waitUntil(fillRest().catch(() => {}));
  const saveData = self.navigator.connection && self.navigator.connection.saveData;
  if (ask.offlineSet && !saveData)
    event.waitUntil(lazyList().then((list) => keepAll(list.filter((p) => p.includes(':')).map(lazyUrl))));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  // The probe and anything else off this site go to the network as they are.
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const c = await caches.open(CACHE);
    // The server varies on the encoding, which the browser decoded before caching.
    const hit = await c.match(event.request, { ignoreSearch: true, ignoreVary: true });
    if (hit) return hit;
    // The page under its own name is the one kept as the folder's.
    if (url.pathname.endsWith('/index.html')) {
      const page = await c.match('./', { ignoreVary: true });
      if (page) return page;
    }
    const pending = inflight.get(url.href);
    if (pending) {
      await pending.catch(() => {});
      const kept = await c.match(event.request, { ignoreSearch: true, ignoreVary: true });
      if (kept) return kept;
    }
    const response = await fetch(event.request);
    if (response.ok && url.pathname.includes('/lazy/')) c.put(url.href, response.clone());
    return response;
  })());
});
