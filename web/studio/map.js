// The map: which verbs and nouns have their answers, a group of them to a cell where the adventure is large;
// a cell opens its group, its file, or makes the file it lacks.
import { openFile } from "./editor.js";
import { ask, removeFromEngine } from "./engine.js";
import { keepFromEngine } from "./folder.js";
import { $, fill, on, say, studio, texts } from "./state.js";

// The cells' colours, by the class the engine gives each cell: the engine's, as its report has them.
export function addShadeStyle() {
  const style = document.createElement("style");
  style.textContent = studio.setup.shades
    .map(({ name, background, color }) => `.${name} { background: ${background}; color: ${color}; }`)
    .join("\n");
  document.head.appendChild(style);
}

export function showMap(opened, part) {
  const map = $("Mapa");
  map.replaceChildren();
  if (opened.error) {
    $("MapaComo").textContent = "";
    return;
  }
  const grid = part
    ? ask("kwirp_studio_grid", part.verbFrom, part.verbTo, part.nounFrom, part.nounTo)
    : ask("kwirp_studio_grid", -1, -1, -1, -1);
  $("MapaVoltar").hidden = !part;
  if (grid.error) {
    $("MapaComo").textContent = grid.error;
    return;
  }
  $("MapaComo").textContent = grid.how;
  if (!grid.cells.length) return;
  const table = document.createElement("table");
  const head = table.createTHead().insertRow();
  head.appendChild(document.createElement("td"));
  for (const column of grid.columns) {
    const th = document.createElement("th");
    th.scope = "col";
    th.textContent = column;
    head.appendChild(th);
  }
  const body = table.createTBody();
  grid.rows.forEach((rowName, row) => {
    const tr_ = body.insertRow();
    const th = document.createElement("th");
    th.scope = "row";
    th.textContent = rowName;
    tr_.appendChild(th);
    grid.columns.forEach((_, column) => {
      const cell = grid.cells[row * grid.columns.length + column];
      const td = tr_.insertCell();
      // No place: the row without a verb beside the nouns.
      if (!cell.text) return;
      td.className = cell.shade;
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = cell.shown;
      button.title = cell.text;
      button.setAttribute("aria-label", cell.text);
      if (cell.file) button.dataset.file = cell.file;
      button.addEventListener("click", () => chooseCell(cell));
      td.appendChild(button);
    });
  });
  map.appendChild(table);
}

async function chooseCell(cell) {
  if (!cell.file) {
    showMap({}, cell);
    return;
  }
  if (cell.shade === studio.setup.answeredShade) {
    openFile(cell.file, 1);
    return;
  }
  await makeFile(ask("kwirp_studio_fill", cell.verb, cell.noun));
}

// A file the engine made for a phrase (or found already there): kept in the folder and opened.
export async function makeFile(made) {
  if (made.error) {
    say(made.error, true);
    return;
  }
  if (made.made && !(await keepFromEngine(made.name))) {
    // Not saved: the engine's new file goes, unless the author took the one the folder had meanwhile.
    if (!studio.folder.entries.has(made.name)) {
      removeFromEngine(made.name);
      return;
    }
  }
  on.changed(false, made.name);
  if (!made.made) say(fill(texts().already, made.name));
  openFile(made.name, 2);
}
