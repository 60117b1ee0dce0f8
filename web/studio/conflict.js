// A file that changed on disk since the studio read it, shown before anything is written over it: both texts
// side by side, and the author's choice of the folder's text, their own, or neither for now. Where the
// folder's text is taken, the author's own stays on the page to copy from.
import { textToEdit } from "./engine.js";
import { $, fill, texts } from "./state.js";

let answer = null; // resolves the dialog shown

// situation: "changed", "deleted" or "appeared"; disk: the folder's bytes (null when deleted); mine: the
// author's. Resolves to "reload" (take the folder's: for a deleted file, leave it deleted), "keep" (write the
// author's) or "cancel".
export function askAboutConflict(name, situation, disk, mine) {
  const T = texts();
  const dialog = $("Conflito");
  const heading = { changed: T.conflictChanged, deleted: T.conflictDeleted, appeared: T.conflictAppeared }[situation];
  $("ConflitoTitulo").textContent = fill(heading, name);
  $("ConflitoDisco").value = disk ? textToEdit(disk) : T.conflictGone;
  $("ConflitoSeu").value = textToEdit(mine);
  $("ConflitoRecarregar").textContent = situation === "deleted" ? T.conflictLeaveDeleted : T.conflictReload;
  $("ConflitoManter").textContent = situation === "deleted" ? T.conflictWriteAgain : T.conflictKeep;
  if (answer) answer("cancel");
  return new Promise((resolve) => {
    answer = (choice) => {
      answer = null;
      if (dialog.open) dialog.close();
      resolve(choice);
    };
    dialog.showModal();
    // Nothing is chosen by a stray Enter: the focus starts on the text of the folder.
    $("ConflitoDisco").focus();
  });
}

// The author's text of `name`, left where they can copy from once the folder's took its place.
export function keepAuthorsText(name, text) {
  $("MeuTextoTitulo").textContent = fill(texts().mineTitle, name);
  $("MeuTextoTexto").value = text;
  $("MeuTexto").hidden = false;
}

export function setUpConflictControls() {
  $("ConflitoRecarregar").addEventListener("click", () => answer && answer("reload"));
  $("ConflitoManter").addEventListener("click", () => answer && answer("keep"));
  $("ConflitoCancelar").addEventListener("click", () => answer && answer("cancel"));
  // Escape closes the dialog: a cancel.
  $("Conflito").addEventListener("close", () => answer && answer("cancel"));
  $("MeuTextoFechar").addEventListener("click", () => {
    $("MeuTexto").hidden = true;
    $("MeuTextoTexto").value = "";
  });
}
