// Renaming and deleting a file of the folder, and undoing either until the tab closes. Where the browser may
// write in the folder, each is done there; elsewhere in the studio's copy, whose changes then wait for the
// zip (pending.js), the names it no longer has listed to delete by hand.
import { differenceOnDisk, fileOnDisk, moveOnDisk, stampOf, tellOtherTabs } from "./disk.js";
import { putInEngine, removeFromEngine, renameInEngine } from "./engine.js";
import { exclusively, keep, mayWrite, readFolderAgain } from "./folder.js";
import { pendingOf, renamedInStudio, setPendingOf } from "./pending.js";
import { $, fill, on, say, studio, texts } from "./state.js";

const undone = []; // what Undo takes back, the last first: {kind: "rename", from, to} or {kind: "delete", ...}

const reason = (error) => String((error && error.message) || error);

// Why `to` cannot be the new name of a file of the folder, or "" where it can.
function whyNotName(from, to) {
  const T = texts();
  if (!to.trim()) return T.nameEmpty;
  const control = [...to].some((character) => character.charCodeAt(0) < 0x20);
  if (to === "." || to === ".." || control || /[/\\]/.test(to)) return fill(T.nameInvalid, to);
  if (new TextEncoder().encode(to).length > 255) return T.nameTooLong;
  // A folder on Windows or macOS tells no case apart: NOTAS.txt is notas.txt there.
  const lower = to.toLowerCase();
  for (const name of studio.folder.entries.keys()) {
    if (name !== from && name.toLowerCase() === lower) return fill(T.nameTaken, name);
  }
  return "";
}

function showUndo() {
  const T = texts();
  const last = undone[undone.length - 1];
  $("Desfazer").hidden = !last;
  if (!last) return;
  $("Desfazer").textContent =
    last.kind === "rename" ? fill(T.undoRename, last.to, last.from) : fill(T.undoDelete, last.name);
}

export function forgetUndo() {
  undone.length = 0;
  showUndo();
}

// The file changed its name in the studio, its copy in the engine, the editor and the game.
function renamedHere(from, to, entry) {
  // The author goes on writing, before the game starts again and hands the focus back where it was.
  if (!$("Renomeando").hidden) closeNewName();
  const entries = studio.folder.entries;
  entries.delete(from);
  entries.set(to, entry);
  renameInEngine(from, to);
  on.renamed(from, to);
  on.changed(true);
}

// Renames `from` to `to`: true once done, false once refused, or {reread: why} where the folder must be read
// again first. `undoing`: the rename takes an earlier one back.
async function renameNow(from, to, undoing) {
  const T = texts();
  const folder = studio.folder;
  const entry = folder.entries.get(from);
  if (!entry || entry.kind !== "file") {
    say(fill(T.notInFolder, from), true);
    return false;
  }
  const why = whyNotName(from, to);
  if (why) {
    say(why, true);
    return false;
  }
  if (folder.handle) {
    try {
      if (!(await mayWrite(folder.handle))) throw new Error(T.writeRefused);
      // The folder's own file is renamed: one changed elsewhere since is read first, and renamed then.
      if (await differenceOnDisk(folder.handle, from, entry)) {
        return { reread: fill(T.renameChangedOnDisk, from) };
      }
      if (await fileOnDisk(folder.handle, to)) {
        return { reread: fill(T.renameAppeared, to) };
      }
      await moveOnDisk(folder.handle, from, to);
    } catch (error) {
      say(fill(T.renameFailed, from, reason(error)), true);
      return false;
    }
    const moved = await fileOnDisk(folder.handle, to).catch(() => null);
    renamedHere(from, to, { ...entry, stamp: moved ? stampOf(moved) : null });
    tellOtherTabs(from);
    if (!undoing) undone.push({ kind: "rename", from, to });
  } else {
    const before = new Map(folder.entries);
    const pending = [pendingOf(from), pendingOf(to)];
    renamedHere(from, to, entry);
    if (undoing) {
      // As it was before the rename undone: what waited waits again, and nothing more.
      setPendingOf(to, undoing.pending[0]);
      setPendingOf(from, undoing.pending[1]);
    } else {
      renamedInStudio(before);
      undone.push({ kind: "rename", from, to, pending });
    }
  }
  showUndo();
  say(fill(pendingOf(from).toDelete ? T.renamedInStudio : T.renamed, from, to, T.downloadAll));
  return true;
}

// The folder read again before the author tries again, and why, said after what the reading says.
async function readAgainSaying(why) {
  await readFolderAgain();
  say(why, true);
}

// Asks for the file's new name, below the editor.
export function askNewName(name) {
  if (!name) return;
  $("Renomeando").hidden = false;
  $("Renomeando").dataset.file = name;
  $("NovoNomeRotulo").textContent = fill(texts().newNameFor, name);
  $("NovoNome").value = name;
  $("NovoNome").focus();
  // The part before the extension, as a file manager offers it.
  const dot = name.lastIndexOf(".");
  $("NovoNome").setSelectionRange(0, dot > 0 ? dot : name.length);
}

function closeNewName() {
  $("Renomeando").hidden = true;
  $("Editor").focus({ preventScroll: true });
}

async function renameAsked() {
  const from = $("Renomeando").dataset.file;
  const to = $("NovoNome").value;
  if (to === from) {
    closeNewName();
    return;
  }
  const done = await exclusively(() => renameNow(from, to, null));
  if (done.reread) await readAgainSaying(done.reread);
  if (done !== true) $("NovoNome").focus();
}

// Deletes `name` once the author said yes, keeping what Undo needs to bring it back.
export async function deleteFile(name) {
  const T = texts();
  if (!name || !confirm(fill(T.deleteAsk, name))) return;
  await exclusively(async () => {
    const folder = studio.folder;
    const entry = folder.entries.get(name);
    if (!entry || entry.kind !== "file") return;
    let bytes = entry.bytes;
    if (folder.handle) {
      try {
        if (!(await mayWrite(folder.handle))) throw new Error(T.writeRefused);
        // What Undo writes back is the folder's whole file, whatever the studio holds of it.
        const file = await fileOnDisk(folder.handle, name);
        if (file) {
          bytes = new Uint8Array(await file.arrayBuffer());
          await folder.handle.removeEntry(name);
        }
      } catch (error) {
        say(fill(T.deleteFailed, name, reason(error)), true);
        return;
      }
      tellOtherTabs(name);
      undone.push({ kind: "delete", name, bytes });
    } else {
      const before = new Map(folder.entries);
      undone.push({ kind: "delete", name, entry, pending: pendingOf(name) });
      folder.entries.delete(name);
      renamedInStudio(before);
    }
    folder.entries.delete(name);
    removeFromEngine(name);
    on.reloaded(name, true);
    showUndo();
    // The file's controls went with it: the author is one key from taking the delete back.
    $("Desfazer").focus();
    on.changed(true);
    say(fill(pendingOf(name).toDelete ? T.deletedInStudio : T.deleted, name, T.downloadAll));
  });
}

// Takes back the last rename or delete.
async function undoLast() {
  const T = texts();
  const last = undone[undone.length - 1];
  if (!last) return;
  const folder = studio.folder;
  if (last.kind === "rename") {
    const done = await exclusively(() => renameNow(last.to, last.from, last));
    if (done.reread) await readAgainSaying(done.reread);
    if (done !== true) return;
  } else {
    if (folder.entries.has(last.name)) {
      say(fill(T.undoTaken, last.name), true);
      return;
    }
    if (folder.handle) {
      if (!(await keep(last.name, last.bytes))) return;
    } else {
      folder.entries.set(last.name, last.entry);
      putInEngine(last.name, last.entry);
      setPendingOf(last.name, last.pending);
    }
    on.changed(true);
    say(fill(T.restored, last.name));
  }
  undone.splice(undone.lastIndexOf(last), 1);
  const here = document.activeElement === $("Desfazer");
  showUndo();
  if (here && $("Desfazer").hidden) $(on.openFile() ? "Editor" : "Arquivos").focus();
}

export function setUpFileControls() {
  $("Renomear").addEventListener("click", () => askNewName(on.openFile()));
  $("Apagar").addEventListener("click", () => deleteFile(on.openFile()));
  $("Desfazer").addEventListener("click", undoLast);
  $("RenomearConfirmar").addEventListener("click", renameAsked);
  $("RenomearCancelar").addEventListener("click", closeNewName);
  $("NovoNome").addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      renameAsked();
    } else if (event.key === "Escape") {
      event.preventDefault();
      closeNewName();
    }
  });
}
