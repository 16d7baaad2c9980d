// Runs in the page before the program: its command line, the asset pack fetched in parts, the
// writable folder, the page's life (history, visibility, the app's worker) and the hooks through
// which the page (and the browser test) learns how the program is doing.
//
// Played: the language is the browser's, the writable folder /data lives in IndexedDB, and
// "?args=..." in the address adds harness options (for example "?args=--start-scene Playarea1").
// The browser test sets window.mellowtuskTest = {script, args, stepsPerFrame, persist} before
// the page loads: the program then plays the script as a headless run would, writing its event
// log to /test/events.log and its screenshots into /test, in a fresh folder unless persist is set.
//
// The pack (packs.js, written by web/packs.py) comes in parts. A played game starts once the
// title's part is in; the others follow one at a time while the child is on the title (the
// selection's first, then the voices of the game's language, the stages, the other languages).
// A scene change to a scene whose part is still coming waits (Module.mtSceneReady) with the
// loading bar shown. A script or a start scene from the address waits for the whole pack.
(function () {
  var state = window.mellowtusk = {
    ready: false, done: false, status: null, firstFrameMs: null, frames: [], saves: 0, errors: [],
    packs: {}, loadedBeforeFirstFrame: null, back: 0, lifecycle: [], waited: []
  };
  var test = window.mellowtuskTest || null;
  var args = [];
  if (test) {
    args = ['--headless', '--script', '/test/run.script', '--log', '/test/events.log'].concat(test.args || []);
    Module.mtStepsPerFrame = test.stepsPerFrame || 30;
  } else {
    var lang = (navigator.language || 'en').slice(0, 2).toLowerCase();
    if (/^[a-z][a-z]$/.test(lang)) args.push('--lang', lang);
    var query = new URLSearchParams(location.search);
    var extra = query.get('args');
    // "?finish=1": each frame's time includes the drawing itself (for measuring).
    Module.mtFinishFrames = query.get('finish') === '1';
    if (extra) args = args.concat(extra.split(' ').filter(function (a) { return a.length; }));
  }
  Module.arguments = args;
  Module.canvas = document.getElementById('canvas');
  Module.print = function (t) { console.log(t); };
  Module.printErr = function (t) { console.warn(t); };

  // --- the loading bar ---------------------------------------------------------------------
  var status = document.getElementById('status'), bar = document.getElementById('status-bar');
  // The start failed (no network on a first visit): the page says so instead of loading on.
  function showFailure(why) {
    state.errors.push(why);
    state.done = true;
    if (!status) return;
    status.hidden = false;
    status.firstChild.textContent = 'The game could not be loaded. Check the connection and open it again.';
  }
  function showProgress(fraction) {
    if (!status) return;
    status.hidden = fraction === null;
    if (bar && fraction !== null) bar.style.width = Math.round(Math.min(1, fraction) * 100) + '%';
  }

  // --- the pack in parts -------------------------------------------------------------------
  var packs = window.mellowtuskPacks || [];
  var byName = {};
  packs.forEach(function (p) {
    p.received = 0;
    byName[p.name] = p;
  });
  var langAt = args.indexOf('--lang');
  var language = langAt >= 0 ? args[langAt + 1] : 'en';
  var rank = function (p) {
    if (p.name === 'title') return 0;
    if (p.name === 'select') return 1;
    if (p.name === 'voice-' + language) return 2;
    if (p.name === 'stages') return 3;
    return 4;
  };
  var order = packs.slice().sort(function (a, b) { return rank(a) - rank(b); });
  var wholePack = !!test || args.indexOf('--start-scene') >= 0;
  var first = wholePack ? order : order.filter(function (p) { return p.name === 'title'; });
  var later = order.filter(function (p) { return first.indexOf(p) < 0; });

  // Fetches a file of the bundle, counting its bytes as they come.
  function fetchCounted(url, counter) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': HTTP ' + r.status);
      if (!r.body || !r.body.getReader) return r.arrayBuffer();
      var total = +r.headers.get('Content-Length') || 0, got = 0, chunks = [], reader = r.body.getReader();
      if (total) counter(0, total);
      return (function pump() {
        return reader.read().then(function (d) {
          if (d.done) {
            var out = new Uint8Array(got), at = 0;
            chunks.forEach(function (c) { out.set(c, at); at += c.length; });
            return out.buffer;
          }
          chunks.push(d.value);
          got += d.value.length;
          counter(got, total);
          return pump();
        });
      })();
    });
  }
  function fetchPack(p) {
    if (!p.fetching) p.fetching = fetchCounted(p.url, function (got) { p.received = got; progress(); });
    return p.fetching;
  }
  // Puts a part's files into the page's file system.
  function land(p, buffer) {
    p.files.forEach(function (f) {
      var path = f[0], dir = path.slice(0, path.lastIndexOf('/'));
      FS.mkdirTree(dir);
      FS.writeFile(path, new Uint8Array(buffer, f[1], f[2]));
    });
    state.packs[p.name] = true;
  }
  // The parts a scene's files are in: the title's own, the selection's (the story card shares
  // it), and for every other scene all but the voices.
  function partsOf(scene) {
    var names = scene === 'HelloWorld' ? ['title'] : scene === 'Lvel_screen' || scene === 'story_view'
      ? ['title', 'select'] : ['title', 'select', 'stages'];
    return names.map(function (n) { return byName[n]; }).filter(Boolean);
  }
  Module.mtSceneReady = function (scene) {
    return partsOf(scene).every(function (p) { return state.packs[p.name]; });
  };

  // The bar: before the first frame, the program and the parts the start waits for; later, the
  // parts a waiting scene change needs. Hidden otherwise.
  var wasm = { got: 0, total: 0 };
  var waitingFor = '';
  function progress() {
    var starting = state.firstFrameMs === null;
    if (!starting && !waitingFor) { showProgress(null); return; }
    var got = 0, total = 0;
    (starting ? first : partsOf(waitingFor)).forEach(function (p) {
      got += state.packs[p.name] ? p.size : p.received;
      total += p.size;
    });
    if (starting) { got += wasm.got; total += wasm.total || 1500000; }
    showProgress(total ? got / total : 0);
  }
  // The program says which scene a change waits for ('' when none), every frame.
  Module.mtWaiting = function (scene) {
    if (scene === waitingFor) return;
    waitingFor = scene;
    if (scene) state.waited.push(scene);
    progress();
  };

  var wasmBytes = fetchCounted('mellowtusk.wasm', function (got, total) { wasm.got = got; wasm.total = total; progress(); });
  Module.instantiateWasm = function (imports, done) {
    wasmBytes.then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
      .then(function (r) { done(r.instance, r.module); })
      .catch(function (e) { showFailure('the program could not be loaded: ' + e); });
    return {};
  };
  var firstParts = Promise.all(first.map(fetchPack));

  Module.preRun = (Module.preRun || []).concat([function () {
    FS.mkdir('/data');
    if (test) {
      FS.mkdir('/test');
      FS.writeFile('/test/run.script', test.script);
      FS.chdir('/test');
    }
    addRunDependency('mellowtusk-pack');
    firstParts.then(function (buffers) {
      first.forEach(function (p, i) { land(p, buffers[i]); });
      removeRunDependency('mellowtusk-pack');
    }).catch(function (e) { showFailure('the pack could not be loaded: ' + e); });
    if (!test || test.persist) {
      FS.mount(IDBFS, {}, '/data');
      addRunDependency('mellowtusk-data');
      FS.syncfs(true, function (err) {
        if (err) console.warn('STORAGE: the saved data could not be read: ' + err);
        removeRunDependency('mellowtusk-data');
      });
    }
  }]);

  // The rest, one part at a time while the game plays; then the app's worker keeps it all.
  function fetchLater() {
    var next = later.shift();
    if (!next) {
      registerWorker();
      return;
    }
    fetchPack(next).then(function (buffer) {
      land(next, buffer);
      progress();
      fetchLater();
    }).catch(function (e) {
      console.warn('the pack part ' + next.name + ' could not be loaded (' + e + '); trying again');
      next.fetching = null;
      later.unshift(next);
      setTimeout(fetchLater, 2000);
    });
  }
  function registerWorker() {
    if (test || !('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').then(function () { state.worker = 'registered'; },
      function (e) { console.warn('the app cannot be kept for offline play: ' + e); });
  }

  // --- the phone's back gesture: one history entry of the game's own, given back every time ---
  if (!test) {
    history.replaceState({ mellowtusk: 'base' }, '');
    history.pushState({ mellowtusk: 'game' }, '');
    window.addEventListener('popstate', function () {
      if (state.left) return;
      state.back++;
      if (Module._sprig_web_back) Module._sprig_web_back();
      history.pushState({ mellowtusk: 'game' }, '');
    });
    // Come back to after it ended (the browser kept the page): the game starts again.
    window.addEventListener('pageshow', function (e) { if (e.persisted && state.left) location.reload(); });
  }
  // The game has ended (the back key on the title): the page goes where it came from, or, opened
  // first (an installed app), to its own first entry, from which the next back gesture leaves.
  Module.mtLeave = function () {
    if (test || state.left) return;
    state.left = true;
    if (history.length > 2) history.go(-2);
    else history.back();
  };

  Module.onRuntimeInitialized = function () { state.ready = true; };
  Module.onFirstFrame = function (ms) {
    state.firstFrameMs = ms;
    state.loadedBeforeFirstFrame = first.map(function (p) { return p.name; }).concat(['mellowtusk.wasm']);
    progress();
    var splash = document.getElementById('splash');
    if (splash) splash.remove();
    fetchLater();
  };
  Module.onLifecycle = function (what) { state.lifecycle.push(what); };
  Module.onFrameTiming = function (stepMs, intervalMs, drawnShare) {
    if (state.frames.length < 100000) state.frames.push([stepMs, intervalMs, drawnShare]);
  };
  Module.onStorageSaved = function (err) {
    state.saves++;
    if (err) state.errors.push(err);
  };
  Module.onScriptDone = function (status) {
    state.status = status;
    state.done = true;
  };
  Module.onAbort = function (what) {
    state.errors.push(String(what));
    state.done = true;
  };
})();
