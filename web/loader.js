// Starts the game on the page: where the .wasm and .data are, the saves in
// the browser's IndexedDB (loaded before the game starts, written back after
// every save), and what the game prints going to the page's console.
'use strict';

const kSaveRoot = '/saves';
const status = document.getElementById('status');

// One copy to IndexedDB at a time; a request during one runs once it ends.
const saves = { busy: false, again: false };
function syncSaves() {
  if (saves.busy) {
    saves.again = true;
    return;
  }
  saves.busy = true;
  FS.syncfs(false, (err) => {
    if (err) console.error('cargame: the saves could not be stored in the browser: ' + err);
    saves.busy = false;
    if (saves.again) {
      saves.again = false;
      syncSaves();
    }
  });
}

function loadSaves() {
  FS.mkdir(kSaveRoot);
  FS.mount(IDBFS, {}, kSaveRoot);
  // The game keeps its save folder under XDG_DATA_HOME.
  ENV.XDG_DATA_HOME = kSaveRoot;
  Module.addRunDependency('saves');
  FS.syncfs(true, (err) => {
    if (err) console.error('cargame: the saves could not be read from the browser: ' + err);
    Module.removeRunDependency('saves');
  });
}

// Some browsers leave without saying the page is hidden first.
addEventListener('pagehide', () => Module._cargame_page_leaving?.());

var Module = {
  canvas: document.getElementById('canvas'),
  locateFile: (path) => path,
  preRun: [loadSaves],
  syncSaves,
  print: (text) => console.log(text),
  // The game's log lines start with their level: E for an error, W for a warning.
  printErr: (text) => {
    if (text.startsWith('E ')) console.error(text);
    else if (text.startsWith('W ')) console.warn(text);
    else console.log(text);
  },
  setStatus: (text) => {
    status.textContent = text;
    status.style.display = text ? 'flex' : 'none';
  },
  onRuntimeInitialized: () => Module.setStatus(''),
  onAbort: (what) => {
    Module.setStatus('The game stopped: ' + what);
    console.error('cargame: aborted: ' + what);
  },
};
