"use strict";
// The studio's script: it moves the author's files between their folder, the engine's memory and the game
// being played, and shows what the engine says of them. Every rule of the game and of the checks is the
// engine's; every text from a file or a name is shown as text. This module starts it.
import { bytesOfBase64, instantiateFromElement, withBytes, withStrings } from "../bridge/bridge.js";
import { setUpConflictControls } from "./conflict.js";
import {
  closeEditor,
  editedFile,
  editorChanged,
  openedFile,
  renamedFile,
  save,
  setUpEditorControls,
  showFolderText,
} from "./editor.js";
import { ask, publish } from "./engine.js";
import { forgetUndo, setUpFileControls } from "./fileops.js";
import { markOpen, setUpFileList } from "./filelist.js";
import { keep, keepFromEngine, openFolder, readFolderAgain, showMode } from "./folder.js";
import { setUpFindingsControls } from "./findings.js";
import { showShortcuts, setUpShortcuts } from "./keys.js";
import { addShadeStyle, makeFile, showWholeMap } from "./map.js";
import { namePanes, setUpPanes } from "./panes.js";
import { download, downloadAll, forgetPending, hasPending, showPending } from "./pending.js";
import { listenToGame } from "./play.js";
import { refresh, showNames } from "./refresh.js";
import { closeRenumbering, listsReplacing, setUpRenumberControls, showRenumbering } from "./renumber.js";
import { forgetHistories } from "./history.js";
import { forgetReplay, heard, setUpReplayControls } from "./replay.js";
import { $, fill, on, say, studio, texts } from "./state.js";
import { openDirectoryHandle, openFiles, setUpFolderControls } from "./waysin.js";
import { setUpLookingAgain } from "./watch.js";

// Each element's words, named in its data-text (its text) or data-title (its title), in the author's language.
function translatePage() {
  const T = texts();
  for (const element of document.querySelectorAll("[data-text]")) element.textContent = T[element.dataset.text];
  for (const element of document.querySelectorAll("[data-title]")) element.title = T[element.dataset.title];
  document.title = T.title;
}

on.leavingFolder = () =>
  (!editorChanged() || confirm(texts().loseFolder)) && (!hasPending() || confirm(texts().losePending));
on.namesKnown = () => {
  closeEditor();
  closeRenumbering();
  forgetPending();
  forgetUndo();
  forgetHistories();
  forgetReplay();
  showMode();
  showNames();
  $("ComecarAventura").hidden = true;
};
on.replacing = listsReplacing;
on.reloaded = showFolderText;
on.editedFile = editedFile;
on.openFile = openedFile;
on.renamed = renamedFile;
on.conflictOnDisk = () => save();
on.opened = markOpen;
on.changed = (reopen, changed) => {
  refresh(reopen, changed);
  showRenumbering(reopen, changed);
};
setUpFolderControls();
setUpEditorControls();
setUpRenumberControls();
setUpConflictControls();
setUpFileControls();
setUpReplayControls();
listenToGame(heard);
setUpFileList();
setUpFindingsControls();
setUpShortcuts();
setUpPanes();

setUpLookingAgain();
$("RelerPasta").addEventListener("click", () => readFolderAgain(true));
$("CriarResposta").addEventListener("click", () => {
  if (!studio.folder) return;
  makeFile(ask("kwirp_studio_answer", $("FrasePedida").value));
});
$("FrasePedida").addEventListener("keydown", (event) => {
  if (event.key === "Enter") {
    event.preventDefault();
    $("CriarResposta").click();
  }
});
$("Corrigir").addEventListener("click", async () => {
  const fixed = ask("kwirp_studio_fix");
  if (fixed.error) {
    say(fixed.error, true);
    return;
  }
  for (const name of fixed.rewritten) await keepFromEngine(name);
  say(fixed.lines.join("\n"));
  refresh(true);
});
$("MapaVoltar").addEventListener("click", showWholeMap);
// The files kwirp-play --new starts an adventure with, by name, or null once the error is said.
function newAdventureFiles() {
  // The studio's own folder for it is no author's: nothing there is kept from being read.
  Module.FS.ignorePermissions = true;
  let started;
  const made = new Map();
  try {
    started = ask("kwirp_studio_new_adventure");
    for (const name of started.files || []) made.set(name, Module.FS.readFile(started.folder + "/" + name));
  } finally {
    Module.FS.ignorePermissions = false;
  }
  if (started.error) {
    say(started.error, true);
    return null;
  }
  return made;
}

// Its files saved in the open folder, as any saved file is.
async function startAdventure(made) {
  // Only what the folder lacks: nothing of the author's is ever replaced.
  const added = [];
  for (const [name, bytes] of made) {
    if (studio.folder.entries.has(name)) continue;
    if (!(await keep(name, bytes))) return;
    added.push(name);
  }
  refresh(true);
  const T = texts();
  const said = fill(T.started, added.join(", "));
  say(studio.folder.handle ? said : `${said} ${fill(T.startedInStudio, T.downloadAll)}`);
}
$("NovaAventura").addEventListener("click", async () => {
  const made = newAdventureFiles();
  if (made) await startAdventure(made);
});
// A new adventure with no folder at all, where a browser cannot pick an empty one: its files wait in the
// studio for Download all.
$("ComecarAventura").addEventListener("click", async () => {
  const left = studio.folder;
  await openFolder("aventura", null, []);
  if (studio.folder === left) return; // the author kept the work open
  $("Modo").textContent = texts().modeNoFolder;
  const made = newAdventureFiles();
  if (made) await startAdventure(made);
});
$("BaixarTudo").addEventListener("click", downloadAll);
$("Publicar").addEventListener("click", async () => {
  // The page is made of the folder as it is on disk now.
  if (studio.folder && studio.folder.directory) await readFolderAgain();
  const title = $("TituloPagina").value;
  const page = publish(title);
  if (page.error) {
    say(page.error, true);
    return;
  }
  const note = Module.UTF8ToString(Module._kwirp_studio_left_out());
  // The browser may give the page another name (one it has already): the message names none.
  download((studio.folder ? studio.folder.name : "aventura") + ".html", page.bytes, "text/html");
  window.kwirpStudio.published = page.bytes;
  say(texts().published + (note ? " " + note : ""));
});
// Closing the tab with changes not saved, or saved files not downloaded yet, asks first.
window.addEventListener("beforeunload", (event) => {
  if (!editorChanged() && !hasPending()) return;
  event.preventDefault();
  event.returnValue = "";
});

// What a script may ask of the studio, as the tests do: open a folder by its handle or by its files, and the
// page it last published.
window.kwirpStudio = { openDirectoryHandle, openFiles, ready: false, published: null };

window.Module = {
  instantiateWasm: (imports, instantiated) => instantiateFromElement("kwirp-studio-module", imports, instantiated),
  print: () => {},
  printErr: () => {},
  onRuntimeInitialized() {
    const languages =
      navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    withStrings(Module, [languages.join(",")], Module._kwirp_studio_language);
    // The studio's words, its folders and the names of an adventure's word lists, as the engine has them.
    studio.setup = JSON.parse(Module.UTF8ToString(Module._kwirp_studio_setup()));
    document.documentElement.lang = studio.setup.language;
    // The parts of the player's page, for the engine to make pages of.
    const game = JSON.parse($("kwirp-game").textContent);
    withBytes(
      Module,
      [game.page, game.engine, bytesOfBase64(game.module), game.fonts],
      Module._kwirp_studio_game_parts
    );
    Module.FS.mkdir(studio.setup.folder);
    Module.FS.mkdir(studio.setup.newFolder); // where a new adventure starts before its files go to the author's folder
    // The game cannot read a file its player may not read, and nor can the studio's copy of one.
    Module.FS.ignorePermissions = false;
    addShadeStyle();
    translatePage();
    showShortcuts();
    namePanes();
    showMode();
    showPending();
    $("ComecarAventura").hidden = false;
    window.kwirpStudio.readyAt = performance.now();
    window.kwirpStudio.ready = true;
  },
};
