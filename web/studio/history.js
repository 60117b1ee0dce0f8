// The editor's undo, one history a file, kept until the tab closes: the editor shows one file after the
// other, and a browser forgets a field's own undo whenever the field is given another text.

const histories = new Map(); // file name -> {states: [{text, start, end}], at, burstUntil, burstKind}
const Burst = 1000; // ms: typing without a longer pause, of one kind, is undone at once
const Kept = 500; // states a file keeps; the oldest go first

const stateOf = (editor) => ({ text: editor.value, start: editor.selectionStart, end: editor.selectionEnd });

function add(history, state) {
  history.states.length = history.at + 1; // what was undone is gone once something else is done
  history.states.push(state);
  if (history.states.length > Kept) history.states.shift();
  history.at = history.states.length - 1;
  history.burstUntil = 0;
}

// The editor shows `text` of `name`: opened, or taken from the folder. A text other than the history's own
// is a step of its own, which undo takes back.
export function shown(name, editor) {
  const history = histories.get(name);
  if (!history) {
    histories.set(name, { states: [stateOf(editor)], at: 0, burstUntil: 0, burstKind: "" });
    return;
  }
  if (history.states[history.at].text !== editor.value) add(history, stateOf(editor));
}

// What a change was, as far as undoing goes: typing and deleting are each undone a burst at a time; a paste,
// a cut, a drop or a new line is a step of its own.
function kindOf(inputType) {
  if (inputType === "insertText" || inputType === "insertCompositionText") return "typing";
  if (inputType && inputType.startsWith("delete") && inputType !== "deleteByCut") return "deleting";
  return "";
}

// The author changed the text of `name` (an input event's type, or "" where the browser gives none).
export function changed(name, editor, inputType) {
  const history = histories.get(name);
  if (!history) return;
  const state = stateOf(editor);
  const kind = kindOf(inputType);
  const now = performance.now();
  if (kind && kind === history.burstKind && now < history.burstUntil && history.at === history.states.length - 1) {
    history.states[history.at] = state;
  } else {
    add(history, state);
  }
  history.burstKind = kind;
  history.burstUntil = kind ? now + Burst : 0;
}

// One step back (-1) or forward (+1) in the history of `name`: the state to show, or null where there is none.
export function step(name, direction) {
  const history = histories.get(name);
  if (!history) return null;
  const at = history.at + direction;
  if (at < 0 || at >= history.states.length) return null;
  history.at = at;
  history.burstUntil = 0;
  return history.states[at];
}

// The file was renamed: its history goes with it.
export function renamed(from, to) {
  const history = histories.get(from);
  histories.delete(from);
  if (history) histories.set(to, history);
  else histories.delete(to);
}

// Another folder is open: no name means what it did.
export const forgetHistories = () => histories.clear();
