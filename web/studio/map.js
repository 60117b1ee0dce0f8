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

// Where the keyboard is in the map, as a grid with one Tab stop: the cell it is on, by the file or the group
// the cell stands for, so that a redraw after a change, or the way back from a group, finds it again; and the
// group shown, which a change leaves shown.
let place = null; // {key, row, column}
let shown = { folder: null, part: null, group: null }; // group: the key of the cell the part opened from

// Each cell's button's cell of the engine's grid.
const cellOf = new WeakMap();

const keyOf = (cell) => cell.file || `${cell.verbFrom}-${cell.verbTo}:${cell.nounFrom}-${cell.nounTo}`;

// part: the group to show, null for the whole map, or left out for the map shown already.
export function showMap(opened, part) {
  const map = $("Mapa");
  const focused = map.contains(document.activeElement);
  // The focused cell's button is kept through the drawing: whatever holds it (the game, as it starts, hands
  // the focus back to it) still holds a button of the map.
  const kept = focused ? document.activeElement.closest("tbody button") : null;
  if (part === undefined) part = shown.folder === studio.folder ? shown.part : null;
  if (!part) shown.group = null;
  shown = { folder: studio.folder, part, group: shown.group };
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
  table.setAttribute("role", "grid");
  table.setAttribute("aria-labelledby", "MapaTitulo");
  table.setAttribute("aria-describedby", "MapaComo");
  table.setAttribute("aria-keyshortcuts", map.getAttribute("aria-keyshortcuts") || "");
  const head = table.createTHead().insertRow();
  head.appendChild(document.createElement("td"));
  for (const column of grid.columns) {
    const th = document.createElement("th");
    th.scope = "col";
    th.textContent = column;
    head.appendChild(th);
  }
  const body = table.createTBody();
  let chosen = null;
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
      if (!cell || !cell.text) return;
      td.className = cell.shade;
      const button = kept && kept.dataset.key === keyOf(cell) ? kept : document.createElement("button");
      button.type = "button";
      button.tabIndex = -1;
      button.textContent = cell.shown;
      button.title = cell.text;
      button.setAttribute("aria-label", cell.text);
      button.dataset.key = keyOf(cell);
      if (cell.file) button.dataset.file = cell.file;
      else delete button.dataset.file;
      if (place && button.dataset.key === place.key) chosen = button;
      cellOf.set(button, cell);
      td.appendChild(button);
    });
  });
  table.addEventListener("keydown", moveInGrid);
  table.addEventListener("click", (event) => {
    const button = event.target.closest("tbody button");
    if (button) chooseCell(cellOf.get(button), button);
  });
  map.appendChild(table);
  // The cell that was the keyboard's, else the one at its place, else the first.
  if (!chosen && place) {
    const rows = gridRows(table);
    const row = rows[Math.min(place.row, rows.length - 1)];
    if (row) chosen = nearest(row, place.column).button;
  }
  chosen = chosen || table.querySelector("tbody button");
  if (chosen) take(chosen, focused);
}

// The rows of the grid, each its cells with a button: {button, column} where the column counts spans.
function gridRows(table) {
  const rows = [];
  for (const tr_ of table.tBodies[0].rows) {
    const cells = [];
    let column = 0;
    for (const td of tr_.cells) {
      const button = td.querySelector("button");
      if (button) cells.push({ button, column, to: column + td.colSpan });
      column += td.colSpan;
    }
    if (cells.length) rows.push(cells);
  }
  return rows;
}

// The cell of `row` at `column`, or the closest to it where that row has none there.
function nearest(row, column) {
  let best = row[0];
  for (const cell of row) {
    if (cell.column <= column && column < cell.to) return cell;
    if (Math.abs(cell.column - column) < Math.abs(best.column - column)) best = cell;
  }
  return best;
}

// The cell the keyboard is on: the grid's one Tab stop.
function take(button, focus) {
  const table = button.closest("table");
  for (const other of table.querySelectorAll("tbody button[tabindex='0']")) other.tabIndex = -1;
  button.tabIndex = 0;
  const rows = gridRows(table);
  const row = rows.findIndex((cells) => cells.some((cell) => cell.button === button));
  const cell = rows[row].find((found) => found.button === button);
  place = { key: button.dataset.key, row, column: cell.column };
  if (!focus) return;
  // A cell the keyboard reaches is not hidden under the headers that stay in sight. Measured only here: the
  // map is drawn without waiting for its layout.
  const map = $("Mapa");
  map.style.scrollPaddingTop = `${table.tHead.offsetHeight}px`;
  map.style.scrollPaddingLeft = `${table.tBodies[0].rows[0].cells[0].offsetWidth}px`;
  button.focus();
}

// The keys of a grid: the arrows a cell at a time, Home and End to the row's ends, with Ctrl to the grid's,
// Page Up and Page Down by the rows in sight; Enter and Space do what a click does, as the key goes down.
function moveInGrid(event) {
  const button = event.target.closest("tbody button");
  if (!button || event.altKey || event.shiftKey) return;
  if (activated(event)) return;
  const control = event.ctrlKey || event.metaKey;
  const rows = gridRows(event.currentTarget);
  const row = rows.findIndex((cells) => cells.some((cell) => cell.button === button));
  const cells = rows[row];
  const at = cells.findIndex((cell) => cell.button === button);
  const column = cells[at].column;
  const inRow = (r) => nearest(rows[Math.max(0, Math.min(rows.length - 1, r))], column);
  let to = null;
  if (event.key === "ArrowLeft" && !control) to = cells[Math.max(0, at - 1)];
  else if (event.key === "ArrowRight" && !control) to = cells[Math.min(cells.length - 1, at + 1)];
  else if (event.key === "ArrowUp" && !control) to = inRow(row - 1);
  else if (event.key === "ArrowDown" && !control) to = inRow(row + 1);
  else if (event.key === "Home") to = control ? rows[0][0] : cells[0];
  else if (event.key === "End") to = control ? rows.at(-1).at(-1) : cells.at(-1);
  else if ((event.key === "PageUp" || event.key === "PageDown") && !control) {
    const map = $("Mapa");
    const tall = button.closest("tr").offsetHeight || 1;
    const page = Math.max(1, Math.floor((map.clientHeight - event.currentTarget.tHead.offsetHeight) / tall));
    to = inRow(row + (event.key === "PageUp" ? -page : page));
  }
  if (!to) return;
  event.preventDefault();
  take(to.button, true);
}

// Enter or Space on a cell, or on an item of a list box: its click, once however long the key is held.
export function activated(event) {
  if (event.key !== "Enter" && event.key !== " ") return false;
  if (event.ctrlKey || event.metaKey || event.altKey || event.shiftKey) return false;
  event.preventDefault();
  if (!event.repeat) event.target.click();
  return true;
}

// The focus on the keyboard's cell of the map, if the map has one.
export function focusMap() {
  const button = $("Mapa").querySelector("tbody button[tabindex='0']");
  if (button) button.focus();
  return Boolean(button);
}

// Back from a group to the whole map, on the group's cell.
export function showWholeMap() {
  const group = shown.group;
  showMap({}, null);
  const button = group && [...$("Mapa").querySelectorAll("tbody button")].find((b) => b.dataset.key === group);
  if (button) take(button, true);
  else focusMap();
}

async function chooseCell(cell, button) {
  if (!cell.file) {
    // A group: its part of the map, on its first cell.
    place = null;
    const focused = document.activeElement === button;
    shown.group = keyOf(cell);
    showMap({}, cell);
    if (focused) focusMap();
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
