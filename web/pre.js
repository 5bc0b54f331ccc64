// Runs inside the game's module before main: the player's data folder lives in IndexedDB.
// It is read back before main (so before the first scene), and written out after every save.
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
  FS.mount(IDBFS, {}, '/data');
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

// One write to IndexedDB at a time; a save during a write is written right after it.
var catsFlushBusy = false;
var catsFlushAgain = false;
Module['catsFlushData'] = function () {
  if (catsFlushBusy) {
    catsFlushAgain = true;
    return;
  }
  catsFlushBusy = true;
  FS.syncfs(false, function (err) {
    catsFlushBusy = false;
    if (err) console.warn('catseesaw: the save could not be stored', err);
    if (catsFlushAgain) {
      catsFlushAgain = false;
      Module['catsFlushData']();
    }
  });
};
// True once everything saved so far is in IndexedDB.
Module['catsDataStored'] = function () {
  return !catsFlushBusy && !catsFlushAgain;
};
