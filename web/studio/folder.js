// The author's folder: read from a picked, dropped or handed folder into the studio and the engine's copy,
// and each changed file written back, in the folder itself where the browser may write there, by downloading
// elsewhere.
import { clearEngineFolder, putInEngine, readFromEngine, readLimit } from "./engine.js";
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

export function download(name, bytes, type = "text/plain") {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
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

// A file of the folder written in place, or downloaded where the browser cannot write there.
async function writeToFolder(name, bytes) {
  const folder = studio.folder;
  if (!folder.handle) {
    download(name, bytes);
    return "downloaded";
  }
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
  say(how === "written" ? fill(T.saved, name) : fill(T.downloaded, name));
  return true;
}

// A file the engine made or changed in its copy of the folder: saved the same way.
export async function keepFromEngine(name) {
  return keep(name, readFromEngine(name));
}

// What stands for a file the browser would not hand over: reading it fails as reading a refused file does.
const unreadableFile = (error) => ({ size: 0, arrayBuffer: () => Promise.reject(error) });

// A folder the browser lets the studio write in: picked, dropped, or the origin's own for the tests.
export async function openDirectoryHandle(handle) {
  const entries = [];
  for await (const entry of handle.values()) entries.push(entry);
  const files = await inTurns(entries, 16, async (entry) => {
    if (entry.kind === "directory") return { name: entry.name, kind: "folder" };
    try {
      return { name: entry.name, kind: "file", file: await entry.getFile() };
    } catch (error) {
      return { name: entry.name, kind: "file", file: unreadableFile(error) };
    }
  });
  const writable = typeof FileSystemFileHandle !== "undefined" && "createWritable" in FileSystemFileHandle.prototype;
  await openFolder(handle.name || "aventura", writable ? handle : null, files);
}

// Open a folder by its files (each a File or anything with a name, a size and slice()), as the tests do.
export const openFiles = (name, files) =>
  openFolder(
    name,
    null,
    files.map((file) => ({ name: file.name, kind: "file", file }))
  );

// The ways in: the folder input, the directory picker where there is one, and a dropped folder.
export function setUpFolderControls() {
  // A folder picked by the folder input: every file below it, of which the top level is the adventure.
  $("AbrirPasta").addEventListener("change", () => {
    const picked = [...$("AbrirPasta").files];
    if (!picked.length) return;
    if (!picked[0].webkitRelativePath) {
      say(texts().pickFolder, true);
      return;
    }
    const name = picked[0].webkitRelativePath.split("/")[0];
    const files = [];
    const folders = new Set();
    for (const file of picked) {
      const parts = file.webkitRelativePath.split("/");
      if (parts.length === 2) files.push({ name: parts[1], kind: "file", file });
      else if (parts.length > 2) folders.add(parts[1]);
    }
    for (const sub of folders) files.push({ name: sub, kind: "folder" });
    openFolder(name, null, files);
  });

  if ("showDirectoryPicker" in window) {
    $("GravarNaPasta").hidden = false;
    $("GravarNaPasta").addEventListener("click", async () => {
      let handle;
      try {
        handle = await window.showDirectoryPicker({ mode: "readwrite" });
      } catch (error) {
        return;
      }
      await openDirectoryHandle(handle);
    });
  }

  // Drag and drop of a folder, in every engine through its entries, and writable where the engine gives a handle.
  document.addEventListener("dragover", (event) => event.preventDefault());
  document.addEventListener("drop", async (event) => {
    event.preventDefault();
    const item = event.dataTransfer.items && event.dataTransfer.items[0];
    if (!item) return;
    // Both ways in are taken at once: the dropped items are gone once the event is over.
    const entry = item.webkitGetAsEntry && item.webkitGetAsEntry();
    const handle =
      item.getAsFileSystemHandle && "showDirectoryPicker" in window
        ? item.getAsFileSystemHandle().catch(() => null)
        : null;
    const folderHandle = await handle;
    if (folderHandle && folderHandle.kind === "directory") {
      try {
        await folderHandle.requestPermission({ mode: "readwrite" });
      } catch (error) {
        /* read only */
      }
      return openDirectoryHandle(folderHandle);
    }
    if (!entry || !entry.isDirectory) {
      say(texts().dropFolder, true);
      return;
    }
    const reader = entry.createReader();
    const children = [];
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (!batch.length) break;
      children.push(...batch);
    }
    const files = await inTurns(children, 16, async (child) => {
      if (child.isDirectory) return { name: child.name, kind: "folder" };
      try {
        return { name: child.name, kind: "file", file: await new Promise((ok, no) => child.file(ok, no)) };
      } catch (error) {
        return { name: child.name, kind: "file", file: unreadableFile(error) };
      }
    });
    openFolder(entry.name, null, files);
  });
}
