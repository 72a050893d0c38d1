// The saved data in the browser: its folder lives in IndexedDB (IDBFS). It is loaded before the
// game starts and written back after every commit (StoreSync.cpp calls writeBack). The page also
// claims the saved data, so that a second tab of the game is told another one is playing
// rather than overwriting it.
Module.crumpleSavedData = (function () {
  var folder = '/save';
  var data = { folder: folder, otherTabPlaying: false, writing: false, failure: null };
  var again = false;
  var waiting = [];

  function settle() {
    if (data.writing) return;
    var resolvers = waiting;
    waiting = [];
    resolvers.forEach(function (resolve) { resolve(data.failure); });
  }

  data.writeBack = function () {
    if (data.otherTabPlaying) return;
    // One copy at a time; commits made meanwhile go in one more copy after it.
    if (data.writing) { again = true; return; }
    data.writing = true;
    FS.syncfs(false, function (error) {
      data.writing = false;
      data.failure = error ? String(error) : null;
      if (error) err('crumple: cannot write the saved data to the browser\'s storage: ' + error);
      if (again) { again = false; data.writeBack(); } else settle();
    });
  };

  // Resolves once every commit so far is in IndexedDB (with the last failure, or null).
  data.whenWritten = function () {
    return new Promise(function (resolve) { waiting.push(resolve); settle(); });
  };

  // Web Locks where the page is a secure context; elsewhere (a phone reaching the machine by
  // its address over http) a heartbeat in localStorage.
  function claim(then) {
    if (navigator.locks) {
      navigator.locks.request('crumple-saved-data', { ifAvailable: true }, function (lock) {
        data.otherTabPlaying = lock === null;
        then();
        // Held for as long as the page lives.
        if (lock) return new Promise(function () {});
      });
      return;
    }
    var key = 'crumple-playing', me = String(Math.random());
    try {
      var entry = JSON.parse(localStorage.getItem(key) || 'null');
      if (entry && Date.now() - entry.at < 3000) {
        data.otherTabPlaying = true;
      } else {
        var beat = function () { localStorage.setItem(key, JSON.stringify({ id: me, at: Date.now() })); };
        beat();
        setInterval(beat, 1000);
        addEventListener('pagehide', function () { localStorage.removeItem(key); });
      }
    } catch (e) {
      // No storage to share: nothing to tell the tabs apart with, so each plays.
    }
    then();
  }

  function load() {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    ENV.XDG_DATA_HOME = folder;
    addRunDependency('crumple-saved-data');
    claim(function () {
      FS.syncfs(true, function (error) {
        if (error) err('crumple: cannot read the saved data from the browser\'s storage: ' + error);
        removeRunDependency('crumple-saved-data');
      });
    });
  }

  if (!Module.preRun) Module.preRun = [];
  else if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(load);
  return data;
})();
