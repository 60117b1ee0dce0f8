// Saving where the browser may not write in the folder: each saved file stays in the studio (and the game),
// listed as waiting, and "Download all" hands the whole adventure over in one zip, which unzipped over the
// folder replaces exactly the files that changed. One download for all, since a browser renames a second
// download of the same name and the folder would never see it. A zip cannot delete: the names a renumbering
// took away stay listed, to delete by hand, until the folder is opened again.
import { readLimit } from "./engine.js";
import { $, fill, say, studio, texts } from "./state.js";
import { makeZip } from "./zip.js";

const waiting = new Set(); // saved in the studio since the last zip
const toDelete = new Set(); // names the folder holds that no file of the adventure has any longer
let inFolder = new Set(); // what the folder holds, as far as the studio knows: read at opening, or zipped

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

// The renumbering's own files (its journal, and the spare names of a cycle) never leave the studio.
function renumberingsOwn(name) {
  const journal = studio.setup.renumberJournal;
  return name.startsWith(journal.slice(0, journal.indexOf(".") + 1));
}

// A saved file, kept in the studio until the next zip.
export function holdForDownload(name) {
  waiting.add(name);
  toDelete.delete(name);
  showPending();
  return "held";
}

// Files saved in the studio and not downloaded yet: leaving would lose them.
export const hasPending = () => waiting.size > 0;

// A folder opened (or an adventure started without one): nothing waits, and what it holds is in the folder.
export function forgetPending() {
  waiting.clear();
  toDelete.clear();
  inFolder = new Set(studio.folder ? studio.folder.entries.keys() : []);
  showPending();
}

// The studio's copy renamed from `before` (name -> entry, as it was): each name whose file is new waits, and
// the folder's names no file took over are to be deleted.
export function renamedInStudio(before) {
  const entries = studio.folder.entries;
  for (const [name, entry] of entries) {
    if (entry.kind === "file" && before.get(name) !== entry && !renumberingsOwn(name)) {
      waiting.add(name);
      toDelete.delete(name);
    }
  }
  for (const name of before.keys()) {
    if (entries.has(name)) continue;
    waiting.delete(name);
    if (inFolder.has(name)) toDelete.add(name);
  }
  showPending();
}

export function showPending() {
  const T = texts();
  const folder = studio.folder;
  $("BaixarTudo").hidden = !folder || Boolean(folder.handle);
  const items = [...waiting].sort();
  items.push(...[...toDelete].sort().map((name) => fill(T.removeByHand, name)));
  $("Pendentes").replaceChildren(
    ...items.map((text) => {
      const item = document.createElement("li");
      item.textContent = text;
      return item;
    })
  );
  $("Pendentes").hidden = !items.length;
  $("PendentesTitulo").hidden = !items.length;
  $("PendentesApagar").hidden = !toDelete.size;
}

// The whole adventure as the studio holds it, in one zip: every file of the folder's top level but those it
// holds only in part or could not read, whose whole copy is the folder's.
export function downloadAll() {
  const T = texts();
  const folder = studio.folder;
  if (!folder) return;
  const limit = readLimit();
  const files = [];
  const leftOut = [];
  for (const name of [...folder.entries.keys()].sort()) {
    const entry = folder.entries.get(name);
    if (entry.kind !== "file" || renumberingsOwn(name)) continue;
    if (entry.reading) {
      say(T.zipWhileReading);
      return;
    }
    if (entry.unreadable || !entry.bytes || (entry.bytes.length >= limit && !entry.whole)) leftOut.push(name);
    else files.push([name, entry.bytes]);
  }
  try {
    download(folder.name + ".zip", makeZip(files), "application/zip");
  } catch (error) {
    say(fill(T.zipFailed, String((error && error.message) || error)), true);
    return;
  }
  for (const [name] of files) inFolder.add(name);
  waiting.clear();
  showPending();
  const notes = [T.zipped];
  if (leftOut.length) notes.push(fill(T.zipLeftOut, leftOut.join(", ")));
  if (toDelete.size) notes.push(T.zipCannotDelete);
  say(notes.join(" "));
}

// Where `name` stands in the list, to put it back as it was when a rename or a delete is undone.
export const pendingOf = (name) => ({ waiting: waiting.has(name), toDelete: toDelete.has(name) });
export function setPendingOf(name, state) {
  for (const [set, on] of [
    [waiting, state.waiting],
    [toDelete, state.toDelete],
  ])
    if (on) set.add(name);
    else set.delete(name);
  showPending();
}
