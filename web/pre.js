// Runs inside the game's module before main: the player's data folder lives in IndexedDB.
// It is read back before main (so before the first scene), and written out after every save.
var catsDataMount = null;
Module['preRun'] = Module['preRun'] || [];
// A replay link's fragment: base64url of the record deflated. At most this many bytes come out
// of it, so that a hostile link cannot fill the memory; anything wrong leaves an empty file,
// which the game refuses with its notice.
var catsMaxReplayBytes = 4 << 20;
async function catsUnpackReplay(text) {
  if (text.length > 2 * catsMaxReplayBytes || !/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('not a replay link');
  const b64 = text.replace(/-/g, '+').replace(/_/g, '/');
  const packed = Uint8Array.from(atob(b64 + '='.repeat((4 - (b64.length % 4)) % 4)), (c) => c.charCodeAt(0));
  const reader = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > catsMaxReplayBytes) throw new Error('replay too long');
    parts.push(value);
  }
  return new Uint8Array(await new Blob(parts).arrayBuffer());
}
// The other way, for sharing: a record's bytes as a link's fragment text.
Module['catsPackReplay'] = async function (bytes) {
  const packed = await new Response(new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'))).arrayBuffer();
  let s = '';
  for (const c of new Uint8Array(packed)) s += String.fromCharCode(c);
  return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
};

Module['preRun'].push(function () {
  if (typeof Module['catsScript'] === 'string') FS.writeFile('/script.jsonl', Module['catsScript']);
  if (typeof Module['catsReplayLink'] === 'string') {
    addRunDependency('cats-replay');
    catsUnpackReplay(Module['catsReplayLink'])
      .then((bytes) => FS.writeFile('/replay.bin', bytes))
      .catch((e) => {
        console.warn('catseesaw: the replay link does not unpack', e);
        FS.writeFile('/replay.bin', new Uint8Array(0));
      })
      .finally(() => removeRunDependency('cats-replay'));
  }
  FS.mkdir('/data');
  catsDataMount = FS.mount(IDBFS, {}, '/data').mount;
  addRunDependency('cats-data');
  FS.syncfs(true, function (err) {
    // No IndexedDB (a locked-down private window): the game plays, its saves last the visit.
    if (err) console.warn('catseesaw: the saved data could not be read back', err);
    // A page script (a test) may start the game from a save of its own.
    if (typeof Module['catsSave'] === 'string') {
      if (!FS.analyzePath('/data/Save').exists) FS.mkdir('/data/Save');
      FS.writeFile('/data/Save/catseesaw.json', Module['catsSave']);
    }
    removeRunDependency('cats-data');
  });
});

// The writes to IndexedDB. One at a time; a save during a write is written right after it.
// A write that fails (storage full) or does not finish within a while is logged, the page is
// told (Module.catsSaveTrouble(true): it shows the player a notice), and the data goes again
// with the next save or flush: each write copies every file that differs from what is stored.
// A write given up on never holds back the ones after it; should it end after all, its end
// changes nothing.
var catsFlush = { busy: false, again: false, failed: false, run: 0, waiting: [] };
function catsFlushEnded(problem) {
  var f = catsFlush;
  f.busy = false;
  if (problem) {
    console.warn('catseesaw: the save could not be stored (' + problem + '); it is tried again at the next save');
    f.failed = true;
  } else if (f.failed) {
    console.log('catseesaw: the save is stored again');
    f.failed = false;
  }
  if (Module['catsSaveTrouble']) Module['catsSaveTrouble'](f.failed);
  if (f.again) {
    f.again = false;
    Module['catsFlushData']();
    return;
  }
  var waiting = f.waiting;
  f.waiting = [];
  waiting.forEach(function (cb) { cb(!f.failed); });
}
// The write itself; a page script (a test) may wrap it to stand in for a broken storage.
// This IDBFS neither hears a transaction abort (storage full is one) nor passes on a request's
// error (it even turns the failed transaction into a success), so the write watches its own
// transaction for both.
function catsWriteData(done) {
  if (!catsDataMount) return done(null);
  var db = IDBFS.dbs[catsDataMount.mountpoint];
  var ended = false, watch = null;
  function unwatch() {
    if (watch && db.transaction === watch) delete db.transaction;  // not a later write's watch
  }
  function end(err) {
    unwatch();
    if (ended) return;
    ended = true;
    done(err);
  }
  if (db) {
    db.transaction = watch = function (stores, mode) {
      var t = IDBDatabase.prototype.transaction.apply(db, arguments);
      if (mode !== 'readwrite') return t;
      unwatch();
      t.addEventListener('error', function (e) { end((e.target && e.target.error) || new Error('write error')); });
      t.addEventListener('abort', function () { end(t.error || new Error('write aborted')); });
      return t;
    };
  }
  IDBFS.syncfs(catsDataMount, false, end);
}
Module['catsFlushData'] = function () {
  var f = catsFlush;
  if (f.busy) {
    f.again = true;
    return;
  }
  f.busy = true;
  var run = ++f.run;
  var catsFlushHangMs = Module['catsFlushHangMs'] || 10000;
  var gaveUp = setTimeout(function () {
    if (run !== f.run) return;
    f.run++;
    catsFlushEnded('the write did not finish in ' + catsFlushHangMs / 1000 + ' s');
  }, catsFlushHangMs);
  var write = Module['catsWrapWrite'] ? Module['catsWrapWrite'](catsWriteData) : catsWriteData;
  write(function (err) {
    if (run !== f.run) return;
    clearTimeout(gaveUp);
    catsFlushEnded(err ? String((err && (err.name || err.message)) || err) : null);
  });
};
// True once everything saved so far is in IndexedDB.
Module['catsDataStored'] = function () {
  return !catsFlush.busy && !catsFlush.again && !catsFlush.failed;
};
// Calls cb(stored) once the writes in flight have ended (at once when none is).
Module['catsWhenWritten'] = function (cb) {
  if (!catsFlush.busy && !catsFlush.again) return cb(!catsFlush.failed);
  catsFlush.waiting.push(cb);
};
