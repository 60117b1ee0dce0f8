// The findings: what kwirp-check says of the folder, each a way to the line it is about. They are a list box
// with one Tab stop: Up and Down move through them, Home and End to the ends, Enter opens the line.
import { openFile } from "./editor.js";
import { ask } from "./engine.js";
import { activated } from "./map.js";
import { $ } from "./state.js";

// The finding the keyboard is on, by its text, else by its place, across the list's redraws.
let place = null; // {text, index}

export function showFindings(opened) {
  const list = $("Achados");
  const focused = list.contains(document.activeElement);
  // The focused finding's button is kept through the drawing, as the map keeps its cell's (map.js).
  const kept = focused ? document.activeElement.closest("button") : null;
  list.replaceChildren();
  list.removeAttribute("role");
  if (opened.error) {
    $("Resumo").textContent = opened.error;
    $("Corrigir").hidden = true;
    return;
  }
  const check = ask("kwirp_studio_check");
  if (check.error) {
    $("Resumo").textContent = check.error;
    return;
  }
  $("Resumo").textContent = (opened.note ? opened.note + ". " : "") + check.summary;
  let chosen = null;
  check.findings.forEach((finding, index) => {
    const item = document.createElement("li");
    item.className = finding.severity;
    item.setAttribute("role", "none");
    const mine = kept && !kept.isConnected && finding.text === kept.textContent;
    const button = mine ? kept : document.createElement("button");
    button.type = "button";
    button.setAttribute("role", "option");
    button.tabIndex = -1;
    button.textContent = finding.text;
    button.dataset.file = finding.file;
    button.dataset.line = finding.line;
    item.appendChild(button);
    list.appendChild(item);
    if (place && finding.text === place.text && (!chosen || index === place.index)) chosen = button;
  });
  $("Corrigir").hidden = !check.fixable;
  // An empty list box is no list box: a screen reader would announce a control with nothing in it.
  if (!check.findings.length) return;
  list.setAttribute("role", "listbox");
  const options = list.querySelectorAll("button");
  take(chosen || options[Math.min(place ? place.index : 0, options.length - 1)], focused);
}

// The finding the keyboard is on. It is the selected one only while the focus is in the list: a list box whose
// selection changes as it is drawn again has a screen reader read it out, wherever the author is.
function take(option, focus) {
  const options = [...$("Achados").querySelectorAll("button")];
  for (const other of options) {
    other.tabIndex = other === option ? 0 : -1;
    if (focus && other === option) other.setAttribute("aria-selected", "true");
    else other.removeAttribute("aria-selected");
  }
  place = { text: option.textContent, index: options.indexOf(option) };
  if (focus) option.focus();
}

// The focus on the keyboard's finding, if there is one.
export function focusFindings() {
  const option = $("Achados").querySelector("button[tabindex='0']");
  if (option) option.focus();
  return Boolean(option);
}

export function setUpFindingsControls() {
  $("Achados").addEventListener("click", (event) => {
    const option = event.target.closest("button");
    if (option) openFile(option.dataset.file, Number(option.dataset.line));
  });
  $("Achados").addEventListener("keydown", (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    const options = [...$("Achados").querySelectorAll("button")];
    const at = options.indexOf(event.target);
    if (at < 0 || activated(event)) return;
    const to = { ArrowUp: at - 1, ArrowDown: at + 1, Home: 0, End: options.length - 1 }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    take(options[Math.max(0, Math.min(options.length - 1, to))], true);
  });
  // Selected while the author is in the list, and only then.
  $("Achados").addEventListener("focusin", (event) => {
    const option = event.target.closest("button");
    if (option) take(option, true);
  });
  $("Achados").addEventListener("focusout", (event) => {
    if ($("Achados").contains(event.relatedTarget)) return;
    for (const option of $("Achados").querySelectorAll("[aria-selected]")) option.removeAttribute("aria-selected");
  });
}
