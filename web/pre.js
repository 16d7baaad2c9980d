// Runs in the page before the program: its command line, the writable folder and the hooks
// through which the page (and the browser test) learns how the program is doing.
//
// Played: the language is the browser's, the writable folder /data lives in IndexedDB, and
// "?args=..." in the address adds harness options (for example "?args=--start-scene Playarea1").
// The browser test sets window.mellowtuskTest = {script, args, stepsPerFrame, persist} before
// the page loads: the program then plays the script as a headless run would, writing its event
// log to /test/events.log and its screenshots into /test, in a fresh folder unless persist is set.
(function () {
  var state = window.mellowtusk = {
    ready: false, done: false, status: null, firstFrameMs: null, frames: [], saves: 0, errors: []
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
  Module.preRun = (Module.preRun || []).concat([function () {
    FS.mkdir('/data');
    if (test) {
      FS.mkdir('/test');
      FS.writeFile('/test/run.script', test.script);
      FS.chdir('/test');
    }
    if (!test || test.persist) {
      FS.mount(IDBFS, {}, '/data');
      addRunDependency('mellowtusk-data');
      FS.syncfs(true, function (err) {
        if (err) console.warn('STORAGE: the saved data could not be read: ' + err);
        removeRunDependency('mellowtusk-data');
      });
    }
  }]);
  Module.onRuntimeInitialized = function () { state.ready = true; };
  Module.onFirstFrame = function (ms) {
    state.firstFrameMs = ms;
    var status = document.getElementById('status');
    if (status) status.remove();
  };
  Module.onFrameTiming = function (stepMs, intervalMs) {
    if (state.frames.length < 100000) state.frames.push([stepMs, intervalMs]);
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
