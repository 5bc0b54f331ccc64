// Runs inside the game's module before main: the player's data folder lives in IndexedDB.
// It is read back before main (so before the first scene), and written out after every save.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof Module['catsScript'] === 'string') FS.writeFile('/script.jsonl', Module['catsScript']);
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
