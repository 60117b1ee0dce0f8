// The author's folder: read from a picked, dropped or handed folder into the studio and the engine's copy,
// and each changed file written back, in the folder itself where the browser may write there, by downloading
// elsewhere.
import { clearEngineFolder, putInEngine, readFromEngine, readLimit } from "./engine.js";
import { holdForDownload } from "./pending.js";
import { $, fill, on, say, studio, texts } from "./state.js";

const isVocabulary = (name) => studio.setup.vocabulary.includes(name);

// `work` done on each of `items`, no more than `atOnce` at a time, the results in the items' order. A browser
// reads a folder's files faster a few at a time than one by one.
export async function inTurns(items, atOnce, work) {
  const results = new Array(items.length);
  let next = 0;
  const worker = async () => {
    while (next < items.length) {
      const at = next++;
      results[at] = await work(items[at]);
    }
  };
  await Promise.all(Array.from({ length: Math.min(atOnce, items.length) }, worker));
  return results;
}

// The first `limit` bytes of each file, or null for one the browser will not read. A browser reads many
// small files much faster as one: each group is read whole, and a group that fails file by file. Only a file
// longer than the limit is cut, since a cut costs the browser as much as a read.
async function readGroup(group, limit) {
  const parts = group.map((file) => {
    try {
      return file.size > limit ? file.slice(0, limit) : file;
    } catch (error) {
      return null;
    }
  });
  if (parts.every((part) => part instanceof Blob)) {
    try {
      const whole = new Uint8Array(await new Blob(parts).arrayBuffer());
      let at = 0;
      return parts.map((part) => whole.subarray(at, (at += part.size)));
    } catch (error) {
      /* file by file, below */
    }
  }
  return inTurns(parts, 1, async (part) => {
    try {
      return new Uint8Array(await part.arrayBuffer());
    } catch (error) {
      return null;
    }
  });
}

async function readAll(files, limit) {
  const groups = [];
  for (let from = 0; from < files.length; from += 64) groups.push(files.slice(from, from + 64));
  return (await inTurns(groups, 8, (group) => readGroup(group, limit))).flat();
}

// files: [{name, kind: "file"|"folder", file}] of the folder's top level.
export async function openFolder(name, handle, files) {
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
    const entry = { kind: "file", bytes: null, unreadable: false, reading: true };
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
  const opened = { name, handle, entries };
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
  $("Modo").textContent = !folder
    ? T.modeNone
    : folder.handle
      ? T.modeWrite
      : "showDirectoryPicker" in window
        ? T.modeReadPicker
        : T.modeRead;
}

// Writes a file of `directory` whole or not at all: a browser writes to a copy and puts it in place at the
// end. Throws what stopped it; the folder's file is then as it was.
export async function writeWhole(directory, name, bytes) {
  const writable = await (await directory.getFileHandle(name, { create: true })).createWritable();
  try {
    await writable.write(bytes);
    await writable.close();
  } catch (error) {
    try {
      await writable.abort();
    } catch (ignored) {
      /* already closed */
    }
    throw error;
  }
}

// A file of the folder written in place, or held for download where the browser cannot write there.
async function writeToFolder(name, bytes) {
  const folder = studio.folder;
  if (!folder.handle) return holdForDownload(name, bytes);
  await writeWhole(folder.handle, name, bytes);
  return "written";
}

// A file changed: in the folder first, then, once it is there, in the engine and the game.
export async function keep(name, bytes) {
  const T = texts();
  on.replacing(name);
  let how;
  try {
    how = await writeToFolder(name, bytes);
  } catch (error) {
    say(fill(T.saveFailed, name, String((error && error.message) || error)), true);
    return false;
  }
  studio.folder.entries.set(name, { kind: "file", bytes, unreadable: false });
  putInEngine(name, studio.folder.entries.get(name));
  say(how === "written" ? fill(T.saved, name) : fill(T.heldInStudio, name, T.downloadAll));
  return true;
}

// A file the engine made or changed in its copy of the folder: saved the same way.
export async function keepFromEngine(name) {
  return keep(name, readFromEngine(name));
}
