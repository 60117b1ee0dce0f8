// The author's folder: read from a picked, dropped or handed folder into the studio and the engine's copy,
// and each changed file written back, in the folder itself where the browser may write there, by downloading
// elsewhere.
import { askAboutConflict, keepAuthorsText } from "./conflict.js";
import { differenceOnDisk, readAgain, stampOf, tellOtherTabs, writeWhole } from "./disk.js";
import { clearEngineFolder, putInEngine, readFromEngine, readLimit, removeFromEngine, textToEdit } from "./engine.js";
import { holdForDownload } from "./pending.js";
import { readAll } from "./reading.js";
import { $, fill, on, say, studio, texts } from "./state.js";

const isVocabulary = (name) => studio.setup.vocabulary.includes(name);

// Work on the folder on disk, one at a time: a save, a re-reading or a renumbering never meets another
// half-way.
let queue = Promise.resolve();
export function exclusively(work) {
  const done = queue.then(work);
  queue = done.catch(() => {});
  return done;
}

// files: [{name, kind: "file"|"folder", file}] of the folder's top level; handle: the folder's directory
// handle where the studio may write there; directory: the one it may read again (the same, or read only).
export async function openFolder(name, handle, files, directory = handle) {
  const T = texts();
  if (!on.leavingFolder()) return;
  say(fill(T.opening, name));
  const limit = readLimit();
  const entries = new Map();
  const waiting = []; // [entry, file] of the files not read yet
  for (const item of files) {
    if (item.kind === "folder") {
      entries.set(item.name, { kind: "folder" });
      continue;
    }
    // file: where a file longer than the studio holds is read whole, when a replay needs it.
    const entry = { kind: "file", bytes: null, unreadable: false, reading: true, stamp: null, file: item.file };
    if (directory && item.file instanceof Blob) entry.stamp = stampOf(item.file);
    entries.set(item.name, entry);
    waiting.push([item.name, entry, item.file]);
  }
  const read = async (list) => {
    const bytes = await readAll(
      list.map(([, , file]) => file),
      limit
    );
    list.forEach(([, entry], i) =>
      Object.assign(entry, { bytes: bytes[i], unreadable: bytes[i] === null, reading: false })
    );
  };
  // The words first: with them and the files' names, the list and the map stand before any answer is read,
  // which in a large folder takes the browser a while.
  await read(waiting.filter(([file]) => isVocabulary(file)));
  const answers = waiting.filter(([file]) => !isVocabulary(file));
  const opened = { name, handle, directory, entries };
  studio.folder = opened;
  clearEngineFolder();
  for (const [file, entry] of entries) putInEngine(file, entry);
  on.namesKnown();
  await read(answers);
  if (studio.folder !== opened) return; // another folder was opened meanwhile
  for (const [file, entry] of answers) putInEngine(file, entry);
  on.changed(true);
  say(fill(T.opened, name));
}

// Where saving goes, said to the author.
export function showMode() {
  const T = texts();
  const folder = studio.folder;
  $("RelerPasta").hidden = !(folder && folder.directory);
  $("Modo").textContent = !folder
    ? T.modeNone
    : folder.handle
      ? T.modeWrite
      : "showDirectoryPicker" in window
        ? T.modeReadPicker
        : T.modeRead;
}

// The browser's leave to write in the folder, asked for once, on the author's first save: a dropped folder
// comes with leave to read it only.
export async function mayWrite(handle) {
  if (!handle.queryPermission) return true;
  if ((await handle.queryPermission({ mode: "readwrite" })) === "granted") return true;
  return (await handle.requestPermission({ mode: "readwrite" })) === "granted";
}

// The folder's text of `name` taken in place of the studio's, as the author chose: `disk` as
// differenceOnDisk gives it.
function takeFromDisk(name, disk) {
  const folder = studio.folder;
  if (disk.bytes) {
    folder.entries.set(name, { kind: "file", bytes: disk.bytes, unreadable: false, stamp: disk.stamp });
    putInEngine(name, folder.entries.get(name));
  } else if (folder.entries.delete(name)) {
    removeFromEngine(name);
  }
  on.reloaded(name, true);
}

// A file changed: in the folder first, then, once it is there, in the engine and the game. Where the folder
// holds another text of it than the studio read, the author chooses first. True once saved.
export const keep = (name, bytes) => exclusively(() => keepNow(name, bytes));

async function keepNow(name, bytes) {
  const T = texts();
  const folder = studio.folder;
  const failed = (error) => {
    say(fill(T.saveFailed, name, String((error && error.message) || error)), true);
    return false;
  };
  let how = "written";
  if (folder.handle) {
    try {
      if (!(await mayWrite(folder.handle))) return failed(T.writeRefused);
      const disk = await differenceOnDisk(folder.handle, name, folder.entries.get(name));
      if (disk) {
        const choice = await askAboutConflict(name, disk.situation, disk.bytes, bytes);
        if (studio.folder !== folder) return false;
        if (choice === "cancel") {
          say(fill(T.notSaved, name));
          return false;
        }
        if (choice === "reload") {
          takeFromDisk(name, disk);
          keepAuthorsText(name, textToEdit(bytes));
          on.changed(true, name);
          say(fill(disk.bytes ? T.reloaded : T.leftDeleted, name));
          return false;
        }
      }
      on.replacing(name);
      await writeWhole(folder.handle, name, bytes);
    } catch (error) {
      return failed(error);
    }
  } else {
    on.replacing(name);
    how = holdForDownload(name, bytes);
  }
  // Whole, however long: what the studio saved, it holds all of.
  const entry = { kind: "file", bytes, unreadable: false, stamp: null, whole: true };
  if (folder.handle) {
    try {
      entry.stamp = stampOf(await (await folder.handle.getFileHandle(name)).getFile());
    } catch (error) {
      /* read again as changed, and found the same */
    }
    tellOtherTabs(name);
  }
  folder.entries.set(name, entry);
  putInEngine(name, entry);
  say(how === "written" ? fill(T.saved, name) : fill(T.heldInStudio, name, T.downloadAll));
  return true;
}

// A file the engine made or changed in its copy of the folder: saved the same way.
export async function keepFromEngine(name) {
  return keep(name, readFromEngine(name));
}

// The folder read again where the browser lets the studio do so: what changed on disk shows everywhere. A
// file open in the editor with changes not saved keeps the author's text, and its conflict is shown instead.
// `asked`: the author asked for it, and hears what was found even when nothing changed.
export const readFolderAgain = (asked = false) => exclusively(() => readAgainNow(asked));

// The folder's version of each edited file whose conflict the author was shown on reading the folder again.
const askedAbout = new Map();

async function readAgainNow(asked) {
  const T = texts();
  const folder = studio.folder;
  if (!folder) return;
  if (!folder.directory) {
    if (asked) say(T.rereadCannot);
    return;
  }
  let found;
  try {
    found = await readAgain(folder.directory, folder.entries);
  } catch (error) {
    say(fill(T.rereadFailed, folder.name, String((error && error.message) || error)), true);
    return;
  }
  if (studio.folder !== folder) return;
  const edited = on.editedFile();
  let conflict = null;
  const names = [];
  for (const [name, entry] of found.changed) {
    if (name === edited) {
      conflict = name;
      continue;
    }
    folder.entries.set(name, entry);
    putInEngine(name, entry);
    on.reloaded(name);
    names.push(name);
  }
  for (const name of found.gone) {
    if (name === edited) {
      conflict = name;
      continue;
    }
    folder.entries.delete(name);
    removeFromEngine(name);
    on.reloaded(name);
    names.push(name);
  }
  if (names.length) {
    on.changed(true);
    names.sort();
    const shown = names.length > 8 ? [...names.slice(0, 8), fill(T.andMore, String(names.length - 8))] : names;
    say(fill(T.rereadChanged, shown.join(", ")));
  } else if (asked && !conflict) {
    say(fill(T.rereadSame, folder.name));
  }
  // The editor's file is held against the folder by the save that asks the author: once for each text the
  // folder has of it, not at each look.
  if (!conflict) return;
  const disk = found.changed.find(([name]) => name === conflict);
  const seen = disk && disk[1].stamp ? `${disk[1].stamp.size} ${disk[1].stamp.modified}` : "gone";
  if (askedAbout.get(conflict) === seen) return;
  askedAbout.set(conflict, seen);
  on.conflictOnDisk(conflict);
}
