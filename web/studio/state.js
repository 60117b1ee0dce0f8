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

export function say(text, error = false) {
  const status = $("Estado");
  status.textContent = text;
  status.classList.toggle("erro", error);
}
