// The studio and the folder on disk kept in agreement: what the studio last read or wrote of each file (its
// stamp), a file's state on disk held against it before each write, and the folder read again when the author
// may have changed it elsewhere (another program, or another tab, which says so on a channel of their own).
import { readLimit } from "./engine.js";
import { inTurns, readAll } from "./reading.js";

// What tells a file's versions apart without reading it: its size and the time it was last written.
export const stampOf = (file) => ({ size: file.size, modified: file.lastModified });

const sameStamp = (a, b) => Boolean(a && b) && a.size === b.size && a.modified === b.modified;

export function sameBytes(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

// The file `name` of `directory`, or null where there is none (a folder of that name counts as none).
export async function fileOnDisk(directory, name) {
  try {
    return await (await directory.getFileHandle(name)).getFile();
  } catch (error) {
    if (error && (error.name === "NotFoundError" || error.name === "TypeMismatchError")) return null;
    throw error;
  }
}

const bytesOf = async (file) => {
  const limit = readLimit();
  return new Uint8Array(await (file.size > limit ? file.slice(0, limit) : file).arrayBuffer());
};

// How the file `name` stands on disk against the studio's `entry` of it (undefined for a file the studio is
// making): null where they agree, or {situation: "changed"|"deleted"|"appeared", bytes, stamp} with what the
// disk holds. The size tells most changes; the bytes tell the rest, since a write within the clock's step
// keeps the time, and a file written again with the same text changes the time alone.
export async function differenceOnDisk(directory, name, entry) {
  const file = await fileOnDisk(directory, name);
  const known = entry && entry.kind === "file";
  if (!file) return known ? { situation: "deleted", bytes: null, stamp: null } : null;
  const stamp = stampOf(file);
  const bytes = await bytesOf(file);
  if (!known) return { situation: "appeared", bytes, stamp };
  const sameSize = !entry.stamp || entry.stamp.size === stamp.size;
  // A file the studio saved whole is held against as much of it as the disk's is read.
  const held = entry.whole && entry.bytes ? entry.bytes.subarray(0, readLimit()) : entry.bytes;
  if (sameSize && !entry.unreadable && sameBytes(bytes, held)) {
    entry.stamp = stamp;
    return null;
  }
  return { situation: "changed", bytes, stamp };
}

// The folder's top level as it is on disk, held against `entries`: {changed: [[name, entry]], gone: [name]},
// each changed or added file read, and nothing of `entries` touched. A file whose stamp is the studio's is
// taken as unchanged without being read; one whose stamp moved but whose bytes did not only gets its new stamp.
export async function readAgain(directory, entries) {
  const handles = [];
  for await (const handle of directory.values()) handles.push(handle);
  const onDisk = new Set(handles.map((handle) => handle.name));
  const gone = [...entries.keys()].filter((name) => !onDisk.has(name));
  const looked = await inTurns(handles, 64, async (handle) => {
    const known = entries.get(handle.name);
    if (handle.kind === "directory") return known && known.kind === "folder" ? null : [handle.name, { kind: "folder" }];
    try {
      const file = await handle.getFile();
      const stamp = stampOf(file);
      if (known && known.kind === "file" && sameStamp(stamp, known.stamp)) return null;
      return [handle.name, { kind: "file", file, stamp }];
    } catch (error) {
      if (known && known.unreadable) return null;
      return [handle.name, { kind: "file", bytes: null, unreadable: true, stamp: null }];
    }
  });
  const toRead = looked.filter((item) => item && item[1].file);
  const bytes = await readAll(
    toRead.map(([, item]) => item.file),
    readLimit()
  );
  toRead.forEach(([, item], at) => {
    item.bytes = bytes[at];
    item.unreadable = bytes[at] === null;
    delete item.file;
  });
  const changed = [];
  for (const item of looked) {
    if (!item) continue;
    const [name, entry] = item;
    const known = entries.get(name);
    if (known && known.kind === "file" && entry.kind === "file" && !entry.unreadable && !known.unreadable) {
      if (sameBytes(known.bytes, entry.bytes)) {
        known.stamp = entry.stamp;
        continue;
      }
    }
    changed.push([name, entry]);
  }
  return { changed, gone };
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

// Renames the file `from` of `directory` to `to`, which must be free. A browser that moves files only in its
// private folder copies it whole and then removes the original.
export async function moveOnDisk(directory, from, to) {
  const source = await directory.getFileHandle(from);
  if (typeof source.move === "function") {
    try {
      await source.move(to);
      return;
    } catch (error) {
      // Elsewhere the copy below does, unless the move went some way after all.
      if (!(await fileOnDisk(directory, from)) || (await fileOnDisk(directory, to))) throw error;
    }
  }
  await writeWhole(directory, to, new Uint8Array(await (await source.getFile()).arrayBuffer()));
  await directory.removeEntry(from);
}

// Tabs of the studio on one folder tell each other of each write; a tab told reads its folder again.
const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("kwirp-studio") : null;

export function tellOtherTabs(name) {
  if (channel) channel.postMessage({ written: name });
}

export function whenOtherTabsWrite(then) {
  if (channel) channel.addEventListener("message", () => then());
}
