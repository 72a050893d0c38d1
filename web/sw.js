// Keeps the game on the device after the first visit, so that it starts without a network.
// The build writes its own version below: a new build is a new cache, and the old one goes.
'use strict';

const VERSION = '@CRUMPLE_WEB_VERSION@';
const CACHE = `crumple-${VERSION}`;
const FILES = [
  'crumple.html', 'page.js', 'crumple.js', 'crumple.wasm', 'crumple.data',
  'manifest.webmanifest', 'logo.png', 'icons/icon-192.png', 'icons/icon-512.png',
];

self.addEventListener('install', (event) => {
  // The page has just fetched these: the browser's own cache answers most of them.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('crumple-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The query only picks a playthrough or a seed: the page is the same file.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(request)));
});
