// The game's offline copy: cached on the first visit, served first from the cache, and
// replaced whole when a new build is served (its name below changes with every build).
'use strict';
const BUILD = '@BUILD@';
const CACHE = 'surname-quiz-' + BUILD;
const CORE = ['./', 'index.html', 'quiz.js', 'quiz.wasm', 'quiz.data', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'terms.html'];
// Fetched when first asked for; cached then, and after the core so a later offline start
// has them too.
const LATER = ['lazy/pg.zip', 'lazy/KosugiMaru-Regular.ttf', 'lazy/ZCOOLKuaiLe-Regular.ttf'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(CORE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('surname-quiz-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
    const c = await caches.open(CACHE);
    for (const url of LATER)
      if (!(await c.match(url))) c.add(url).catch(() => {});
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  // The probe and anything else off this site go to the network as they are.
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const c = await caches.open(CACHE);
    const hit = await c.match(event.request, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(event.request);
    if (response.ok && url.pathname.includes('/lazy/')) c.put(event.request, response.clone());
    return response;
  })());
});
