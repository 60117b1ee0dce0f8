// The editor: one file of the folder at a time, as text, saved back as the game reads it.
import { bytesOfBase64 } from "../bridge/bridge.js";
import { readLimit, textToEdit, textToSave } from "./engine.js";
import { keep } from "./folder.js";
import { $, fill, on, say, studio, texts } from "./state.js";

let editing = null; // the name of the file in the editor
let changed = false;

export const editorChanged = () => changed;

// The file open in the editor with changes not saved, or null.
export const editedFile = () => (changed ? editing : null);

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
  editor.value = textToEdit(entry.bytes);
  editor.setSelectionRange(from, to);
}

export function closeEditor() {
  editing = null;
  changed = false;
  $("Editor").value = "";
  // Read only, not disabled: a folder dropped on it must reach the page, and a browser hands a disabled
  // control no drop.
  $("Editor").readOnly = true;
  $("Salvar").disabled = true;
  $("EditorTitulo").textContent = texts().noFile;
  delete $("EditorTitulo").dataset.file;
  on.opened(null);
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
    changed = false;
    $("Editor").value = textToEdit(entry.bytes);
    $("Editor").readOnly = false;
    $("Salvar").disabled = false;
    // The file's name, and beside it the phrase it answers.
    const phrase = on.opened(name);
    $("EditorTitulo").textContent = phrase ? fill(T.titleWithPhrase, name, phrase) : name;
    $("EditorTitulo").dataset.file = name;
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
      if (editing === name && $("Editor").value === text) changed = false;
      on.changed(studio.setup.vocabulary.includes(name), name);
    }
  } finally {
    saving = null;
  }
}

export function setUpEditorControls() {
  $("Editor").addEventListener("input", () => {
    changed = true;
  });
  $("Salvar").addEventListener("click", save);
  $("Editor").addEventListener("keydown", (event) => {
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "s") {
      event.preventDefault();
      save();
    }
  });
}
