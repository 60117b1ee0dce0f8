// The folder's files as a list box: each name beside the phrase it answers, and a filter by a phrase or a
// word. The list is one Tab stop: the option that holds it (tabindex 0, the others -1) is the one last
// moved to, else the file open in the editor, else the first shown; the arrows move the focus itself, so
// that every browser scrolls to the option and every screen reader says it, which a focus left on the list
// (aria-activedescendant) does not give in all of them. One listener of each kind on the list, whatever the
// number of files.
import { openFile } from "./editor.js";
import { ask } from "./engine.js";
import { $, fill, studio, texts } from "./state.js";

let options = []; // {name, element, key}, in the list's order
let shown = []; // the options the filter leaves, in order
let phrases = new Map(); // name -> {phrase, comment} or {why}
let openName = null; // the file open in the editor
let typedAhead = ""; // what the author typed in the list, to go to a file by its name or phrase
let typedAt = 0;

// Case and accents set aside, as an author searching types them or not: "oculos" finds ÓCULOS, "coração"
// finds CORACAO. The game itself reads the words as its lists spell them; this is only a way to find a file.
const folded = (text) => text.normalize("NFD").replace(/\p{M}/gu, "").toLocaleUpperCase("pt-BR");

// The phrase the file answers, or "".
const phraseOf = (name) => (phrases.get(name) && phrases.get(name).phrase) || "";

export function listFiles() {
  const list = $("Arquivos");
  const focused = list.contains(document.activeElement) ? document.activeElement.textContent : null;
  options = [];
  list.replaceChildren();
  const folder = studio.folder;
  if (!folder) {
    filter();
    return;
  }
  // A folder without its own words can be started as kwirp-play --new starts one.
  $("NovaAventura").hidden = studio.setup.vocabulary.some((name) => folder.entries.has(name));
  const known = ask("kwirp_studio_phrases");
  phrases = new Map(Object.entries(known.files || {}));
  const T = texts();
  const items = document.createDocumentFragment();
  for (const name of [...folder.entries.keys()].sort()) {
    if (folder.entries.get(name).kind !== "file") continue;
    const said = phrases.get(name) || {};
    const note = said.phrase || (said.why ? fill(T.noPhrase, said.why) : "");
    const item = document.createElement("li");
    item.setAttribute("role", "none");
    const option = document.createElement("button");
    option.type = "button";
    option.setAttribute("role", "option");
    option.tabIndex = -1;
    option.textContent = name;
    option.setAttribute("aria-label", note ? `${name}, ${note}` : name);
    // The open file is the current one, not a selection: a list box whose selection changes as it is drawn
    // again has a screen reader read it out, wherever the author is.
    if (name === openName) option.setAttribute("aria-current", "true");
    item.appendChild(option);
    if (note) {
      // Said in the option's name already.
      const phrase = document.createElement("span");
      phrase.className = said.phrase ? "frase" : "frase semfrase";
      phrase.setAttribute("aria-hidden", "true");
      phrase.textContent = note;
      item.appendChild(phrase);
    }
    items.appendChild(item);
    const phrase = folded(said.phrase || "");
    options.push({ name, element: option, key: `${folded(name)} ${phrase}`, starts: [folded(name), phrase] });
  }
  list.appendChild(items);
  filter();
  // The open file's phrase may have changed with its comment or the lists: its title says the new one.
  const title = $("EditorTitulo");
  if (openName && title.dataset.file === openName) {
    title.textContent = phraseOf(openName) ? fill(T.titleWithPhrase, openName, phraseOf(openName)) : openName;
  }
  // The folder read again under an author moving in the list: the focus stays on the same file.
  const again = focused && options.find((option) => option.name === focused);
  if (again && !again.element.parentElement.hidden) moveTo(again);
}

// The options that hold every word typed, and what the filter found, said as it changes.
function filter() {
  const typed = $("Filtro").value.trim();
  const words = folded(typed).split(/\s+/).filter(Boolean);
  shown = [];
  for (const option of options) {
    const match = words.every((word) => option.key.includes(word));
    option.element.parentElement.hidden = !match;
    if (match) shown.push(option);
  }
  const T = texts();
  $("FiltroContagem").textContent = !typed
    ? ""
    : shown.length
      ? fill(T.filterCount, String(shown.length), String(options.length))
      : fill(T.filterNone, typed);
  const holder = options.find((option) => option.element.tabIndex === 0);
  if (holder && !holder.element.parentElement.hidden) return;
  if (holder) holder.element.tabIndex = -1;
  const next = shown.find((option) => option.name === openName) || shown[0];
  if (next) next.element.tabIndex = 0;
}

// The option that holds the list's Tab stop.
function hold(option) {
  for (const other of options) if (other.element.tabIndex === 0) other.element.tabIndex = -1;
  option.element.tabIndex = 0;
}

function moveTo(option) {
  hold(option);
  option.element.focus();
}

// The file open in the editor is the current option (none: null), and the phrase it answers, or "".
export function markOpen(name) {
  openName = name;
  for (const option of options) {
    const current = option.name === name;
    if (current) option.element.setAttribute("aria-current", "true");
    else option.element.removeAttribute("aria-current");
    if (current && !option.element.parentElement.hidden) hold(option);
  }
  return name ? phraseOf(name) : "";
}

// A letter or digit typed in the list goes to the next file whose name or phrase starts with what was typed
// within the last second (a blank too, once something was typed); any other key starts afresh.
function typeAhead(event, at) {
  const typing = event.timeStamp - typedAt < 1000 ? typedAhead : "";
  if (event.key.length !== 1 || (event.key === " " && !typing)) {
    typedAhead = "";
    return false;
  }
  event.preventDefault();
  typedAhead = typing + folded(event.key);
  typedAt = event.timeStamp;
  // A new search starts after the focused file; a longer one may stay on it.
  const from = typing ? at : at + 1;
  for (let step = 0; step < shown.length; ++step) {
    const option = shown[(from + step) % shown.length];
    if (option.starts.some((start) => start.startsWith(typedAhead))) {
      moveTo(option);
      break;
    }
  }
  return true;
}

export function setUpFileList() {
  const list = $("Arquivos");
  list.addEventListener("click", (event) => {
    const item = event.target.closest("li");
    if (!item || !list.contains(item)) return;
    openFile(item.firstChild.textContent, 1);
  });
  list.addEventListener("keydown", (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const at = shown.findIndex((option) => option.element === document.activeElement);
    // Opened here, not left to the button's own activation, which not every browser gives an option.
    if (event.key === "Enter" && at >= 0) {
      event.preventDefault();
      openFile(shown[at].name, 1);
      return;
    }
    if (at >= 0 && typeAhead(event, at)) return;
    const to = {
      ArrowDown: Math.min(at + 1, shown.length - 1),
      ArrowUp: Math.max(at - 1, 0),
      Home: 0,
      End: shown.length - 1,
    }[event.key];
    if (to === undefined || at < 0) return;
    event.preventDefault();
    moveTo(shown[to]);
  });
  $("Filtro").addEventListener("input", filter);
}
