// Keeps the game for offline play. Each build's files live in one cache named by the build's
// content (web/packs.py fills in the name and the list); a worker serves only its own build's
// cache, so a page never mixes two builds. A new build's worker fills its cache whole and takes
// over once no page of the old build is open (the browser's rule); then the caches of older
// builds are removed. The game's writable folder lives in IndexedDB, which this worker never
// touches.
'use strict';
const BUILD = '@BUILD@';
const CACHE = 'mellowtusk-' + BUILD;
const FILES = @FILES@;

// The pack's parts are named by their content, so the browser's own copies (the page has just
// fetched them) are the right ones; the page and the program are fetched anew.
self.addEventListener('install', event => {
  const request = f => new Request(f, { cache: f.startsWith('packs/') ? 'default' : 'reload' });
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES.map(request))));
});

// The first build takes the page that installed it at once (so that it is kept from the first
// visit on); a later one only serves pages opened after it took over, never one the old build
// started.
self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(keys => {
    const old = keys.filter(k => k.startsWith('mellowtusk-') && k !== CACHE);
    return Promise.all(old.map(k => caches.delete(k))).then(() => (old.length ? null : self.clients.claim()));
  }));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's own address may carry options ("?args=..."): the page is the same file.
  const options = request.mode === 'navigate' ? { ignoreSearch: true } : {};
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(request, options))
    .then(hit => hit || fetch(request)));
});
