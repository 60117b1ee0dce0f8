// The studio on a narrow screen: its panes one at a time, chosen from a bar of tabs, so that the game is a tap
// from the editor rather than a long scroll below it. At a desktop's width every pane is in sight and the bar
// is not shown; the tabs still follow the author there, ready for the window to narrow.
import { $, texts } from "./state.js";

const narrow = matchMedia("(max-width: 1000px)");
const tabs = () => [...$("Paineis").querySelectorAll("[role=tab]")];
const paneOf = (tab) => $(tab.getAttribute("aria-controls"));

function choose(chosen, focus = false) {
  for (const tab of tabs()) {
    const selected = tab === chosen;
    tab.setAttribute("aria-selected", String(selected));
    tab.tabIndex = selected ? 0 : -1;
    paneOf(tab).classList.toggle("fora", !selected);
  }
  if (focus) chosen.focus();
}

// The pane that holds `element` is shown, if the panes are one at a time.
export function showPaneOf(element) {
  const tab = tabs().find((found) => paneOf(found).contains(element));
  if (tab && tab.getAttribute("aria-selected") !== "true") choose(tab);
}

// The panes are tab panels only while they are shown as such.
function layOut() {
  for (const tab of tabs()) {
    const pane = paneOf(tab);
    if (narrow.matches) {
      pane.setAttribute("role", "tabpanel");
      pane.setAttribute("aria-labelledby", tab.id);
    } else {
      pane.removeAttribute("role");
      pane.setAttribute("aria-labelledby", pane.querySelector("h2").id);
    }
  }
}

export function namePanes() {
  $("Paineis").setAttribute("aria-label", texts().panes);
}

export function setUpPanes() {
  const bar = $("Paineis");
  bar.addEventListener("click", (event) => {
    const tab = event.target.closest("[role=tab]");
    if (tab) choose(tab);
  });
  bar.addEventListener("keydown", (event) => {
    const all = tabs();
    const at = all.indexOf(event.target);
    if (at < 0 || event.altKey || event.ctrlKey || event.metaKey) return;
    const to = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: all.length - 1 }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    choose(all[(to + all.length) % all.length], true);
  });
  // A file opened from the list, the findings or the map, or made from a phrase, is shown in the editor;
  // chosen before the click is handled, as the editor takes the focus then.
  const opensFile =
    "#Arquivos button, #Arquivos [role=option], #Achados button, #Mapa button[data-file], #CriarResposta";
  document.addEventListener(
    "click",
    (event) => {
      if (event.target.closest && event.target.closest(opensFile)) showPaneOf($("Editor"));
    },
    true
  );
  document.addEventListener(
    "keydown",
    (event) => {
      if (event.key === "Enter" && event.target.closest && event.target.closest("#Arquivos [role=option]")) {
        showPaneOf($("Editor"));
      }
    },
    true
  );
  // However else a file comes into the editor.
  new MutationObserver(() => {
    if ($("EditorTitulo").textContent === texts().noFile) return;
    showPaneOf($("Editor"));
    // The editor could not take the focus while its pane was out of sight.
    if (document.activeElement === document.body) $("Editor").focus();
  }).observe($("EditorTitulo"), { childList: true, characterData: true, subtree: true });
  narrow.addEventListener("change", layOut);
  layOut();
  choose(tabs().find((tab) => tab.getAttribute("aria-selected") === "true") || tabs()[0]);
}
