// The studio's shortcuts, each to a place an author goes to often, and their list on the page. Alt+Shift with
// a letter: the engines here keep Alt+digit and Ctrl+letter for their tabs and windows, Ctrl+Alt is AltGr on
// Windows, Ctrl+Option is VoiceOver's; and Chromium's Alt+Shift letters (A, B, I, T) are left alone.
import { focusFindings } from "./findings.js";
import { focusMap } from "./map.js";
import { showPaneOf } from "./panes.js";
import { $, texts } from "./state.js";

const mac = /Mac|iPhone|iPad/.test(navigator.platform || "");

// The places, by their letter: where the focus goes (false where there is nothing to focus), and the words
// the list names it by.
const SHORTCUTS = [
  { letter: "F", target: "FrasePedida", go: () => focusElement($("FrasePedida")), words: () => texts().phraseAnswer },
  { letter: "J", target: "Jogo", go: focusGame, words: () => texts().play },
  {
    letter: "C",
    target: "Achados",
    go: () => focusFindings() || focusElement($("Resumo")),
    words: () => texts().findings,
  },
  { letter: "M", target: "Mapa", go: () => focusMap() || focusElement($("MapaComo")), words: () => texts().map },
  { letter: "R", target: "Repetir", go: () => focusElement($("Repetir")), words: () => texts().replay },
];

// A place with nothing of its own to focus is focused itself, for the screen reader to read.
function focusElement(element) {
  if (!element || element.hidden) return false;
  showPaneOf(element);
  if (element.tabIndex < 0 && !element.matches("button, input, textarea, iframe, [tabindex]")) element.tabIndex = -1;
  element.focus();
  return document.activeElement === element;
}

// The game's own phrase box, in its frame; the frame where the game could not start (its error is there).
function focusGame() {
  const frame = $("Jogo");
  showPaneOf(frame);
  const game = !frame.hidden && frame.contentDocument;
  const phrase = game && game.getElementById("Frase");
  if (phrase) {
    frame.contentWindow.focus();
    phrase.focus();
    return true;
  }
  return focusElement(frame.hidden ? $("JogoErro") : frame);
}

const pressed = (event, letter) =>
  event.altKey &&
  event.shiftKey &&
  !event.ctrlKey &&
  !event.metaKey &&
  // Option with a letter types another character on a Mac: the key's place names it there.
  (event.key.toUpperCase() === letter || (!/^[a-z]$/i.test(event.key) && event.code === "Key" + letter));

function onKey(event) {
  const shortcut = SHORTCUTS.find(({ letter }) => pressed(event, letter));
  if (!shortcut) return;
  event.preventDefault();
  // On a narrow screen its pane comes into sight first: nothing hidden takes the focus.
  if ($(shortcut.target)) showPaneOf($(shortcut.target));
  shortcut.go();
}

const spoken = (letter) => `Alt+Shift+${letter}`;
const shown = (letter) => (mac ? `Option+Shift+${letter}` : `Alt+Shift+${letter}`);

// Their list, beside Save's own, in the author's language; and each place says its shortcut.
export function showShortcuts() {
  const list = $("AtalhosLista");
  list.replaceChildren();
  const add = (keys, words) => {
    const item = document.createElement("li");
    const kbd = document.createElement("kbd");
    kbd.textContent = keys;
    item.append(kbd, " ", words);
    list.appendChild(item);
  };
  for (const { letter, target, words } of SHORTCUTS) {
    $(target).setAttribute("aria-keyshortcuts", spoken(letter));
    add(shown(letter), words());
  }
  add(mac ? "Cmd+S" : "Ctrl+S", texts().save);
  for (const id of ["Editor", "Salvar"]) $(id).setAttribute("aria-keyshortcuts", mac ? "Meta+S" : "Control+S");
}

export function setUpShortcuts() {
  document.addEventListener("keydown", onKey);
  // Keys pressed in the game reach its frame's document only: heard there too.
  $("Jogo").addEventListener("load", () => {
    const game = $("Jogo").contentWindow;
    if (game) game.addEventListener("keydown", onKey);
  });
}
