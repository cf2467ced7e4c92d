// Offline play: the game's files are kept in a cache named after the build, filled when this worker
// installs. A new build brings a new worker (its build name differs), which fills its own cache and
// drops the old one; the page picks the new files up at its next load.
'use strict';
const BUILD = '@BUILD@';
const CACHE = 'runehold-' + BUILD;
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the HTTP cache: a stale copy from an older build must not land in this build's cache.
    await cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('runehold-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// From the cache first; what is not there yet (a language's font) is fetched once and kept.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const key = request.mode === 'navigate' ? './' : request;
    const hit = await cache.match(key, {ignoreSearch: request.mode === 'navigate'});
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && request.mode !== 'navigate') cache.put(request, response.clone());
    return response;
  })());
});
