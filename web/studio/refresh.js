// The folder shown again after a change: its files, findings, map and game.
import { openFile } from "./editor.js";
import { ask } from "./engine.js";
import { showFindings } from "./findings.js";
import { showMap } from "./map.js";
import { play } from "./play.js";
import { $, fill, studio, texts } from "./state.js";

export function refresh(reopen, changed) {
  if (!studio.folder) return;
  listFiles();
  let opened = { lists: "folder" };
  if (reopen) opened = ask("kwirp_studio_open");
  showFindings(opened);
  showMap(opened);
  play(reopen || opened.error, changed);
  $("Publicar").disabled = Boolean(opened.error);
}

// While the answers are read: the files, and the map, which needs only their names.
export function showNames() {
  listFiles();
  const opened = ask("kwirp_studio_open");
  showMap(opened);
  $("Achados").replaceChildren();
  $("Corrigir").hidden = true;
  $("Publicar").disabled = true;
  $("Resumo").textContent = opened.error || fill(texts().reading, String(studio.folder.entries.size));
}

function listFiles() {
  const list = $("Arquivos");
  list.replaceChildren();
  const folder = studio.folder;
  if (!folder) return;
  // A folder without its own words can be started as kwirp-play --new starts one.
  $("NovaAventura").hidden = studio.setup.vocabulary.some((name) => folder.entries.has(name));
  for (const name of [...folder.entries.keys()].sort()) {
    if (folder.entries.get(name).kind !== "file") continue;
    const item = document.createElement("li");
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = name;
    button.addEventListener("click", () => openFile(name, 1));
    item.appendChild(button);
    list.appendChild(item);
  }
}
