// Renumbering: once the word lists change, the answers whose phrases now ask for other file names are listed
// and, where the browser may write in the folder, renamed there through the engine's plan and steps, as
// kwirp-check --renumber takes them: a journal first, so that a renumbering stopped anywhere is finished by
// taking its steps again. Elsewhere the same steps rename the studio's copy, whose files then wait for the
// next zip (pending.js), with no journal: the studio's copy cannot stop half-way.
import { withBytes } from "../bridge/bridge.js";
import { ask, putInEngine, readFromEngine, readLimit, removeFromEngine, renameInEngine } from "./engine.js";
import { moveOnDisk, sameBytes, writeWhole } from "./disk.js";
import { exclusively } from "./folder.js";
import { renamedInStudio } from "./pending.js";
import { refresh } from "./refresh.js";
import { $, fill, say, studio, texts } from "./state.js";

// The lists' bytes as they were before the first list saved since the last renumbering ({verbs, nouns}, each
// null when the folder had no such file), kept while their answers are still to be renamed.
let before = null;
let planned = null; // the steps of the plan shown, while no journal is in the folder
let running = false;

const journal = () => studio.setup.renumberJournal;
const hasJournal = () => studio.folder.entries.has(journal());

function engineBytes(name) {
  try {
    return readFromEngine(name);
  } catch (missing) {
    return null;
  }
}

// A file is about to be saved: when it is a word list the folder holds, the lists as they stand are the ones
// to map from.
export function listsReplacing(name) {
  if (!studio.folder || before || !studio.setup.vocabulary.includes(name) || !engineBytes(name)) return;
  const [verbs, nouns] = studio.setup.vocabulary;
  before = { verbs: engineBytes(verbs), nouns: engineBytes(nouns) };
}

export function closeRenumbering() {
  before = null;
  planned = null;
  $("Renumeracao").hidden = true;
}

function askPlan() {
  const { verbs, nouns } = before;
  const plan =
    verbs && nouns
      ? withBytes(Module, [verbs, nouns], Module._kwirp_studio_renumber_plan)
      : Module._kwirp_studio_renumber_plan(0, -1, 0, -1);
  return JSON.parse(Module.UTF8ToString(plan));
}

// After a change: a folder read whole may hold a renumbering that stopped; a saved file, while the lists'
// change is still to be renumbered, asks for the plan again.
export async function showRenumbering(reopen, changed) {
  if (!studio.folder || running) return;
  if (hasJournal()) {
    if (reopen) await offerToFinish();
    return;
  }
  if (!changed || !before) return;
  const plan = askPlan();
  // Lists the engine cannot read plan nothing (the findings say why); the lists before them still count.
  if (plan.error) {
    planned = null;
    $("Renumeracao").hidden = true;
    return;
  }
  if (!plan.moves.length && !plan.staying.length) {
    closeRenumbering();
    return;
  }
  planned = plan.steps;
  show(texts().renumberIntro, texts().renumberOffer, plan.moves, plan.staying);
}

// The folder holds a journal: what it still has to rename, and Renumerar to finish it.
async function offerToFinish() {
  const folder = studio.folder;
  const entry = folder.entries.get(journal());
  // A journal longer than the studio reads of a file is read whole, where the folder can be asked for it.
  if (folder.handle && entry.bytes && entry.bytes.length >= readLimit()) {
    try {
      const whole = await (await folder.handle.getFileHandle(journal())).getFile();
      entry.bytes = new Uint8Array(await whole.arrayBuffer());
      putInEngine(journal(), entry);
    } catch (error) {
      /* the engine says what it makes of the part it has */
    }
    if (studio.folder !== folder) return;
  }
  const resumed = ask("kwirp_studio_renumber_resume");
  if (resumed.error) {
    show(resumed.error, "", [], []);
    return;
  }
  show(fill(texts().renumberStopped, journal()), texts().renumberFinishes, resumed.moves, []);
}

// `intro` says why the answers are listed, and `offer` what Renumerar does with them where it is offered.
function show(intro, offer, moves, staying) {
  const T = texts();
  const offered = moves.length > 0;
  $("RenumeracaoTexto").textContent = offered ? `${intro} ${offer}` : intro;
  const rows = $("RenumeracaoTabela").tBodies[0];
  rows.replaceChildren();
  for (const move of moves) {
    const row = rows.insertRow();
    for (const text of [move.phrase || T.renumberNoPhrase, move.from, move.to]) row.insertCell().textContent = text;
  }
  $("RenumeracaoTabela").hidden = !moves.length;
  $("RenumeracaoFicamTitulo").hidden = !staying.length;
  $("RenumeracaoFicam").replaceChildren(
    ...staying.map((text) => {
      const item = document.createElement("li");
      item.textContent = text;
      return item;
    })
  );
  $("Renumerar").hidden = !offered;
  $("Renumerar").disabled = false;
  $("Renumeracao").hidden = false;
}

// --- The steps, against the folder's directory handle -------------------------------------------------------

async function fileIn(folder, name) {
  try {
    return await folder.getFileHandle(name);
  } catch (error) {
    if (error && error.name === "NotFoundError") return null;
    throw error;
  }
}

const bytesOf = async (handle) => new Uint8Array(await (await handle.getFile()).arrayBuffer());

// A move taken again is done when only its new name is there; when both are, a copy stopped before its
// original went, and the original goes now, unless the two differ: then another file holds the name.
async function move(folder, from, to) {
  const source = await fileIn(folder, from);
  const target = await fileIn(folder, to);
  if (!source) {
    if (target) return;
    throw new Error(fill(texts().renumberMissing, from));
  }
  if (target) {
    if (!sameBytes(await bytesOf(source), await bytesOf(target))) throw new Error(fill(texts().renumberTaken, to));
    await folder.removeEntry(from);
    return;
  }
  await moveOnDisk(folder, from, to);
}

async function take(folder, step) {
  switch (step.kind) {
    case "writeJournal":
      await writeWhole(folder, journal(), new TextEncoder().encode(step.text));
      break;
    case "move":
      await move(folder, step.from, step.to);
      break;
    case "removeJournal":
      if (await fileIn(folder, journal())) await folder.removeEntry(journal());
      break;
    default: // "sync": the browser's folder has nothing to make lasting
  }
}

// The step, taken in `folder`, taken in the studio's copy of it, and in the engine's while it holds that folder.
function mirror(folder, step) {
  const entries = folder.entries;
  const inEngine = studio.folder === folder;
  if (step.kind === "writeJournal") {
    const entry = { kind: "file", bytes: new TextEncoder().encode(step.text), unreadable: false };
    entries.set(journal(), entry);
    if (inEngine) putInEngine(journal(), entry);
  } else if (step.kind === "move" && entries.has(step.from)) {
    if (!entries.has(step.to)) entries.set(step.to, entries.get(step.from));
    entries.delete(step.from);
    if (inEngine) renameInEngine(step.from, step.to);
  } else if (step.kind === "removeJournal" && entries.has(journal())) {
    entries.delete(journal());
    if (inEngine) removeFromEngine(journal());
  }
}

function describe(step) {
  const T = texts();
  if (step.kind === "move") return fill(T.stepMove, step.from, step.to);
  return fill(step.kind === "writeJournal" ? T.stepWrite : T.stepRemove, journal());
}

// The steps in the studio's copy alone, where the browser cannot write in the folder: no journal, as nothing
// stops them half-way; a journal the folder holds goes with its last step.
function renumberInStudio(folder, steps) {
  const T = texts();
  const before = new Map(folder.entries);
  // Taken first on the names alone, as the folder's steps check them, so that one the copy refuses leaves
  // the copy as it was.
  const names = new Map(before);
  for (const step of steps) {
    if (step.kind !== "move") continue;
    const [source, target] = [names.get(step.from), names.get(step.to)];
    let refusal = null;
    if (!source && !target) refusal = fill(T.renumberMissing, step.from);
    else if (source && target && !sameBytes(source.bytes, target.bytes)) refusal = fill(T.renumberTaken, step.to);
    if (refusal) {
      say(fill(T.renumberRefused, describe(step), refusal), true);
      return;
    }
    if (!source) continue;
    if (!target) names.set(step.to, source);
    names.delete(step.from);
  }
  for (const step of steps) if (step.kind !== "writeJournal") mirror(folder, step);
  renamedInStudio(before);
  refresh(true);
  closeRenumbering();
  say(fill(T.renumberedInStudio, T.downloadAll));
}

async function renumber() {
  const T = texts();
  const folder = studio.folder;
  if (!folder) return;
  // A journal in the folder is finished before anything new is planned.
  let steps = planned || [];
  if (hasJournal()) {
    const resumed = ask("kwirp_studio_renumber_resume");
    if (resumed.error) {
      say(resumed.error, true);
      return;
    }
    steps = resumed.steps;
  }
  if (!folder.handle) {
    renumberInStudio(folder, steps);
    return;
  }
  $("Renumerar").disabled = true;
  say(T.renumbering);
  let failure = null;
  running = true;
  try {
    for (const [at, step] of steps.entries()) {
      try {
        await take(folder.handle, step);
      } catch (error) {
        failure = fill(T.renumberFailed, String(at + 1), describe(step), String((error && error.message) || error));
        break;
      }
      mirror(folder, step);
    }
  } finally {
    running = false;
  }
  if (studio.folder !== folder) return;
  refresh(true);
  if (failure) {
    planned = steps;
    if (hasJournal()) await offerToFinish();
    else $("Renumerar").disabled = false;
    say(failure, true);
    return;
  }
  closeRenumbering();
  say(T.renumbered);
}

export function setUpRenumberControls() {
  // No save or reading of the folder meets the renames half-way.
  $("Renumerar").addEventListener("click", () => exclusively(renumber));
}
