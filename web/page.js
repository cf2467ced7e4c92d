// The page side of the browser build (a --pre-js, so it shares the module's scope with FS and IDBFS):
// the save folder in IndexedDB, the background path, file download and picking, the back action and
// the frame figures the browser test reads.
var runeholdDataDir = '/data';
Module['runehold'] = (function () {
  var page = {
    firstFrameAt: 0,
    frames: [],          // [update ms, draw ms] of each frame
    pushes: 0,           // snapshots of the save folder written to IndexedDB
    storageError: '',
  };
  var dirty = false, pushing = false, db = null;

  function inData(path) {
    return typeof path === 'string' && (path === runeholdDataDir || path.indexOf(runeholdDataDir + '/') === 0);
  }

  // The whole folder, read in one go between two calls into the game: the game writes a file in one
  // call (temporary file, then rename), so a snapshot never holds half a save.
  function snapshot() {
    var entries = {}, check = [runeholdDataDir];
    while (check.length) {
      var dir = check.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name, stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          check.push(path);
          entries[path] = {timestamp: stat.mtime, mode: stat.mode};
        } else if (FS.isFile(stat.mode)) {
          var node = FS.lookupPath(path).node;
          entries[path] = {timestamp: stat.mtime, mode: stat.mode,
                           contents: MEMFS.getFileDataAsTypedArray(node).slice()};
        }
      });
    }
    return entries;
  }

  // Writes a snapshot in one IndexedDB transaction (IDBFS's own layout, so the next start reads it):
  // the stored folder is the old one or the new one, never a mix. Every request is queued before this
  // returns and the transaction is committed at once, so a page being closed (pagehide) still stores it.
  var storedKeys = [];
  var reloadWhenStored = false;
  function push() {
    if (!db) return;
    if (pushing) { dirty = true; return; }
    dirty = false;
    pushing = true;
    var entries = snapshot();
    var tx;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite', {durability: 'strict'});
    } catch (e) {
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    }
    var store = tx.objectStore(IDBFS.DB_STORE_NAME);
    storedKeys.forEach(function (key) { if (!entries[key]) store.delete(key); });
    Object.keys(entries).forEach(function (key) { store.put(entries[key], key); });
    storedKeys = Object.keys(entries);
    if (tx.commit) tx.commit();
    tx.oncomplete = function () {
      pushing = false;
      page.pushes++;
      if (dirty) push();
      else if (reloadWhenStored) location.reload();
    };
    tx.onerror = tx.onabort = function (e) {
      pushing = false;
      page.storageError = String(tx.error || (e && e.target && e.target.error) || 'aborted');
      console.warn('Runehold: the save could not be stored in the browser: ' + page.storageError);
      if (e && e.preventDefault) e.preventDefault();
    };
  }

  // After the game's call returns (a microtask), so the snapshot is taken between calls.
  function changed() {
    if (dirty) return;
    dirty = true;
    queueMicrotask(function () { if (dirty) push(); });
  }
  page.sync = push;

  function watchWrites() {
    var rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir, close = FS.close;
    FS.rename = function (from, to) { var r = rename.apply(this, arguments); if (inData(from) || inData(to)) changed(); return r; };
    FS.unlink = function (path) { var r = unlink.apply(this, arguments); if (inData(path)) changed(); return r; };
    FS.rmdir = function (path) { var r = rmdir.apply(this, arguments); if (inData(path)) changed(); return r; };
    FS.close = function (stream) {
      var wrote = stream && (stream.flags & 3) && inData(stream.path);
      var r = close.apply(this, arguments);
      if (wrote) changed();
      return r;
    };
  }

  page.mountData = function () {
    ENV['RUNEHOLD_DATA_DIR'] = runeholdDataDir;
    ENV['RUNEHOLD_ASSETS'] = '/assets';  // where the packaged assets are
    FS.mkdir(runeholdDataDir);
    if (typeof indexedDB === 'undefined') {
      page.storageError = 'no IndexedDB';
      console.warn('Runehold: this browser keeps no saves (no IndexedDB); the game is played without one');
      return;
    }
    FS.mount(IDBFS, {}, runeholdDataDir);
    addRunDependency('runehold-data');
    FS.syncfs(true, function (err) {
      if (err) {
        page.storageError = String(err);
        console.warn('Runehold: the stored save could not be read: ' + err);
      }
      IDBFS.getDB(runeholdDataDir, function (e, handle) {
        if (!e) db = handle;
        storedKeys = Object.keys(snapshot());  // what the folder was filled from
        watchWrites();
        removeRunDependency('runehold-data');
      });
    });
    // Ask the browser not to evict the save under storage pressure.
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) { page.persisted = granted; }, function () {});
    }
  };

  // Going to the background saves (the game's own path), and the save goes to storage at once: the
  // page may be frozen or closed right after.
  var hidden = false;
  function background() {
    if (hidden || !Module['_runehold_page_background']) return;
    hidden = true;
    Module['_runehold_page_background']();
    push();
  }
  function foreground() {
    if (!hidden || !Module['_runehold_page_foreground']) return;
    hidden = false;
    Module['_runehold_page_foreground']();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') background(); else foreground();
  });
  window.addEventListener('pagehide', background);
  window.addEventListener('pageshow', function (e) { if (e.persisted) foreground(); });

  // The browser's back action is the game's back key; the page keeps one history entry to catch it.
  page.catchBack = function () {
    history.pushState({runehold: true}, '');
    window.addEventListener('popstate', function () {
      history.pushState({runehold: true}, '');
      if (Module['_runehold_page_back']) Module['_runehold_page_back']();
    });
  };

  page.offerFile = function (path) {
    var bytes = FS.readFile(path);
    var url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    var a = document.createElement('a');
    a.href = url;
    a.download = path.substring(path.lastIndexOf('/') + 1);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  };

  page.chooseFile = function (path, id) {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.rhsx,application/octet-stream';
    input.style.display = 'none';
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      input.remove();
      if (!file) return;
      file.arrayBuffer().then(function (buffer) {
        FS.writeFile(path, new Uint8Array(buffer));
        Module['_runehold_page_file_chosen'](id);
      });
    });
    document.body.appendChild(input);
    input.click();
  };

  // The CJK fonts (a few MB) come from the site only for the languages that need them; the page
  // remembers that this player needs them and fetches them before the game starts next time, until
  // the player picks a language without them.
  var cjk = {state: 'none'};
  var cjkHint = 'runehold.cjk';
  function fetchCjk(path, blocking) {
    if (cjk.state !== 'none') return;
    cjk.state = 'fetching';
    if (blocking) addRunDependency('runehold-cjk');
    fetch('fonts/' + path.substring(path.lastIndexOf('/') + 1)).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function (buffer) {
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(buffer));
      cjk.state = 'ready';
    }, function (e) {
      cjk.state = 'none';  // tried again when the game asks again
      console.warn('Runehold: the CJK font could not be fetched: ' + e);
    }).then(function () { if (blocking) removeRunDependency('runehold-cjk'); });
  }
  page.cjkFont = function (path) {
    try { localStorage.setItem(cjkHint, path); } catch (e) {}
    if (cjk.state === 'ready') return true;
    fetchCjk(path, false);
    return false;
  };
  // A language without CJK letters: the next starts no longer need the font.
  page.cjkFontNotNeeded = function () {
    try { localStorage.removeItem(cjkHint); } catch (e) {}
  };
  page.fetchCjkIfNeeded = function () {
    var path = null;
    try { path = localStorage.getItem(cjkHint); } catch (e) {}
    if (path) fetchCjk(path, true);
  };

  // The game closed itself: once its last save is stored, the page starts it anew.
  page.closed = function () {
    reloadWhenStored = true;
    if (!db) { location.reload(); return; }
    if (!pushing) push();
  };

  page.frame = function (updateMs, drawMs) {
    if (!page.firstFrameAt) {
      page.firstFrameAt = performance.now();
      document.documentElement.classList.add('runehold-running');
    }
    page.frames.push([updateMs, drawMs]);
    if (page.frames.length > 20000) page.frames.splice(0, 10000);
  };

  return page;
})();

Module['preRun'] = (Module['preRun'] || []).concat([function () {
  Module['runehold'].mountData();
  Module['runehold'].fetchCjkIfNeeded();
}]);
