// The editor: one file of the folder at a time, as text, saved back as the game reads it.
import { bytesOfBase64 } from "../bridge/bridge.js";
import { readLimit, textToEdit, textToSave } from "./engine.js";
import { keep } from "./folder.js";
import * as history from "./history.js";
import { $, fill, on, say, studio, texts } from "./state.js";

let editing = null; // the name of the file in the editor
let changed = false;
let savedText = ""; // the open file's text as the folder holds it

// The editor shows the file's text as the folder holds it.
function showText(text) {
  $("Editor").value = text;
  savedText = $("Editor").value; // as the field holds it: a field has no CR
  changed = false;
  history.shown(editing, $("Editor"));
}

export const editorChanged = () => changed;

// The file open in the editor with changes not saved, or null.
export const editedFile = () => (changed ? editing : null);

// The file open in the editor, or null.
export const openedFile = () => editing;

// The folder's own text of `name` took the studio's place: the editor shows it, unless it holds the author's
// changes (those are held against the folder when saved) and the author did not choose the folder's, or
// closes where the file is gone.
export function showFolderText(name, chosen = false) {
  if (name !== editing || (changed && !chosen)) return;
  changed = false;
  const entry = studio.folder.entries.get(name);
  if (!entry || entry.kind !== "file" || !entry.bytes) {
    closeEditor();
    return;
  }
  const editor = $("Editor");
  const [from, to] = [editor.selectionStart, editor.selectionEnd];
  showText(textToEdit(entry.bytes));
  editor.setSelectionRange(from, to);
}

// Without a file the editor takes no text, though it stays a field that may be written in: a screen reader
// keeps saying "read only" of a field that was read only once (Orca with Chromium), and a browser hands a
// disabled control no drop, where a folder dropped on the empty editor must reach the page.
function setReadOnly(readOnly) {
  $("Editor").classList.toggle("semArquivo", readOnly);
}

export function closeEditor() {
  editing = null;
  changed = false;
  $("Editor").value = "";
  setReadOnly(true);
  for (const id of ["Salvar", "Renomear", "Apagar"]) $(id).disabled = true;
  $("Renomeando").hidden = true;
  $("EditorTitulo").textContent = texts().noFile;
  delete $("EditorTitulo").dataset.file;
  on.opened(null);
}

// The file's name, and beside it the phrase it answers.
function showTitle(name) {
  const phrase = on.opened(name);
  $("EditorTitulo").textContent = phrase ? fill(texts().titleWithPhrase, name, phrase) : name;
  $("EditorTitulo").dataset.file = name;
}

export function openFile(name, line = 1) {
  const T = texts();
  const folder = studio.folder;
  const entry = folder && folder.entries.get(name);
  if (!entry || entry.kind !== "file") {
    say(fill(T.notInFolder, name), true);
    return;
  }
  if (entry.reading) {
    say(fill(T.stillReading, name));
    return;
  }
  if (entry.unreadable) {
    say(fill(T.unreadable, name), true);
    return;
  }
  // Files are read no further than the limit: one that reaches it is longer than the game reads.
  if (entry.bytes.length >= readLimit()) {
    say(fill(T.tooLarge, name), true);
    return;
  }
  if (changed && editing !== name && !confirm(T.loseFile)) return;
  if (editing !== name) {
    editing = name;
    showText(textToEdit(entry.bytes));
    setReadOnly(false);
    for (const id of ["Salvar", "Renomear", "Apagar"]) $(id).disabled = false;
    showTitle(name);
  }
  goToLine(line);
}

function goToLine(line) {
  const editor = $("Editor");
  let at = 0;
  for (let n = 1; n < line; ++n) {
    const next = editor.value.indexOf("\n", at);
    if (next < 0) {
      at = editor.value.length;
      break;
    }
    at = next + 1;
  }
  const end = editor.value.indexOf("\n", at);
  editor.focus();
  editor.setSelectionRange(at, end < 0 ? editor.value.length : end);
  const lineHeight = parseFloat(getComputedStyle(editor).lineHeight) || 18;
  editor.scrollTop = Math.max(0, (line - 3) * lineHeight);
}

let saving = null; // the file being saved, while its save waits on the folder or the author

export async function save() {
  if (!editing || saving === editing) return;
  const entry = studio.folder.entries.get(editing);
  const game = textToSave(editing, $("Editor").value, (entry && entry.bytes) || new Uint8Array());
  if (game.error) {
    say(`${editing}:${game.line}: ${game.error}`, true);
    goToLine(game.line);
    return;
  }
  saving = editing;
  const name = editing;
  const text = $("Editor").value;
  try {
    const writing = [$("Editor"), $("Salvar")].includes(document.activeElement);
    const kept = await keep(name, bytesOfBase64(game.bytes));
    // The author who saved goes on writing: a download, a dialog or a button must not keep the focus, where
    // the next Ctrl+S would be the browser's. One who went elsewhere meanwhile stays there.
    const now = document.activeElement;
    if (writing && (!now || now === document.body || now === $("Salvar") || $("Conflito").contains(now))) {
      $("Editor").focus({ preventScroll: true });
    }
    if (kept) {
      // Typed while it was being saved: still to save.
      if (editing === name) {
        savedText = text;
        changed = $("Editor").value !== text;
      }
      on.changed(studio.setup.vocabulary.includes(name), name);
    }
  } finally {
    saving = null;
  }
}

// The file open in the editor was renamed: the editor goes on with it under its new name.
export function renamedFile(from, to) {
  history.renamed(from, to);
  if (editing !== from) return;
  editing = to;
  showTitle(to);
}

// Undo (-1) or redo (+1) in the open file's own history.
function undo(direction) {
  if (!editing) return;
  const state = history.step(editing, direction);
  if (!state) return;
  const editor = $("Editor");
  editor.value = state.text;
  editor.setSelectionRange(state.start, state.end);
  changed = state.text !== savedText;
}

export function setUpEditorControls() {
  const editor = $("Editor");
  editor.addEventListener("input", (event) => {
    changed = true;
    // A word being composed (an accent on a dead key, an input method) is one change once it is done.
    if (!event.isComposing) history.changed(editing, editor, event.inputType);
  });
  editor.addEventListener("compositionend", () => history.changed(editing, editor, "insertText"));
  // The browser's own Undo and Redo (its menu, a gesture) take the studio's history too.
  editor.addEventListener("beforeinput", (event) => {
    if (!editing) {
      event.preventDefault();
      return;
    }
    if (event.inputType !== "historyUndo" && event.inputType !== "historyRedo") return;
    event.preventDefault();
    undo(event.inputType === "historyUndo" ? -1 : 1);
  });
  $("Salvar").addEventListener("click", save);
  editor.addEventListener("keydown", (event) => {
    // Not with Alt: Ctrl+Alt is AltGr on Windows, which types letters.
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    const key = event.key.toLowerCase();
    if (key === "s") {
      event.preventDefault();
      save();
    } else if (key === "z" || (key === "y" && !event.shiftKey)) {
      event.preventDefault();
      if (editing) undo(key === "z" && !event.shiftKey ? -1 : 1);
    }
  });
}
