// The folder shown again after a change: its files, findings, map and game.
import { ask } from "./engine.js";
import { listFiles } from "./filelist.js";
import { showFindings } from "./findings.js";
import { showMap } from "./map.js";
import { play } from "./play.js";
import { $, fill, studio, texts } from "./state.js";

export function refresh(reopen, changed) {
  if (!studio.folder) return;
  let opened = { lists: "folder" };
  if (reopen) opened = ask("kwirp_studio_open");
  // After the words are read again: the files' phrases come of them.
  listFiles();
  showFindings(opened);
  showMap(opened);
  play(reopen || opened.error, changed);
  $("Publicar").disabled = Boolean(opened.error);
}

// While the answers are read: the files, and the map, which needs only their names.
export function showNames() {
  const opened = ask("kwirp_studio_open");
  listFiles();
  showMap(opened);
  $("Achados").replaceChildren();
  $("Corrigir").hidden = true;
  $("Publicar").disabled = true;
  $("Resumo").textContent = opened.error || fill(texts().reading, String(studio.folder.entries.size));
}
