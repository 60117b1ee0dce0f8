// What the studio's modules share: the folder as the studio holds it, the engine's start-up answer (the
// studio's words in the author's language among it), and the status line.

export const $ = (id) => document.getElementById(id);

export const studio = {
  // The adventure: {name, handle, entries}, each entry of the folder's top level {kind: "file"|"folder",
  // bytes (or the first bytes the game reads of a large one), unreadable, reading}.
  folder: null,
  // What the engine says at start-up: {texts, language, folder, newFolder, vocabulary, shades}.
  setup: { texts: {} },
};

// The studio's words, by name.
export const texts = () => studio.setup.texts;

// "%s" places filled in order.
export const fill = (pattern, ...values) => values.reduce((text, value) => text.replace("%s", () => value), pattern);

// What the studio does as its folder comes in or changes, and how the author's way to a file is taken, set
// by main.js: the folder, the editor and the map call these rather than the modules that show the folder
// (refresh.js), so that every import points one way: main, the views, the editor, the folder, the engine.
export const on = {
  // Whether the folder may be replaced now (the editor may hold changes not saved).
  leavingFolder: () => true,
  // A folder is in: its names and words are read, its answers still being read.
  namesKnown: () => {},
  // replacing(name): the file `name` is about to be saved; the folder and the engine still hold its old bytes.
  replacing: () => {},
  // changed(reopen, name): the folder was read whole (reopen: its words may have changed too), or the file
  // `name` changed in it.
  changed: () => {},
  // reloaded(name, chosen): the folder's own text of `name` (or its absence) took the place of the studio's;
  // chosen: by the author, over the text in the editor.
  reloaded: () => {},
  // The file open in the editor with changes not saved, or null.
  editedFile: () => null,
  // The file open in the editor, or null.
  openFile: () => null,
  // renamed(from, to): a file of the folder has a new name.
  renamed: () => {},
  // conflictOnDisk(name): the file open in the editor, with changes not saved, changed on disk.
  conflictOnDisk: () => {},
  // opened(name): the file `name` is open in the editor (null: none); gives the phrase it answers, or "".
  opened: () => "",
};

export function say(text, error = false) {
  const status = $("Estado");
  status.textContent = text;
  status.classList.toggle("erro", error);
}
