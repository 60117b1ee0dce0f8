// The walkthrough (phrases one a line) replayed as kwirp-play replays it and held against the approved
// transcript beside it, each phrase whose answer changed shown with both answers; Approve takes the new
// transcript as the approved one; Record adds each phrase entered in the game to the walkthrough. The
// playing and the comparing are the engine's.
import { bytesOfBase64, withBytes } from "../bridge/bridge.js";
import { readLimit } from "./engine.js";
import { keep } from "./folder.js";
import { $, fill, on, say, studio, texts } from "./state.js";

const walkthroughName = () => studio.setup.walkthrough[0];
const transcriptName = () => studio.setup.walkthrough[1];

// The last replay shown: the folder it was of, and its transcript, which Approve saves.
let shown = null;

// The bytes of the folder's file `name` whole, null where the folder has none, or a string saying why they
// cannot be had. The studio holds no more of a file than the game reads; a longer walkthrough or transcript
// is read whole from the folder.
async function wholeBytes(name) {
  const T = texts();
  const folder = studio.folder;
  const entry = folder.entries.get(name);
  if (!entry || entry.kind !== "file") return null;
  if (entry.reading) return fill(T.stillReading, name);
  if (entry.unreadable) return fill(T.unreadable, name);
  if (entry.whole || entry.bytes.length < readLimit()) return entry.bytes;
  for (const way of [
    async () => folder.directory && (await folder.directory.getFileHandle(name)).getFile(),
    async () => entry.file,
  ]) {
    try {
      const found = await way();
      if (found) return new Uint8Array(await found.arrayBuffer());
    } catch (error) {
      /* the next way */
    }
  }
  return fill(T.replayTooLong, name);
}

function replayNow(phrases, approved) {
  const none = new Uint8Array();
  return withBytes(Module, [phrases || none, approved || none], (p, pSize, a, aSize) =>
    JSON.parse(Module.UTF8ToString(Module._kwirp_studio_replay(p, phrases ? pSize : -1, a, approved ? aSize : -1)))
  );
}

// Whether the walkthrough was played: its transcript may be empty.
const played = (result) => typeof result.transcript === "string";

// An answer's lines as the table shows them: without the transcript's indent and its last line end.
const answerText = (answer) => answer.replace(/\n$/, "").replace(/^ {2}/gm, "");

function cell(row, text) {
  const element = row.insertCell();
  element.textContent = text;
  return element;
}

function show(result) {
  const T = texts();
  const summary = $("RepeticaoResumo");
  summary.classList.toggle("erro", Boolean(result.error));
  summary.textContent = result.error || result.summary || "";
  const notes = [...(result.missing || []), ...(result.stray ? [result.stray] : []), ...(result.warnings || [])];
  $("RepeticaoAvisos").replaceChildren(
    ...notes.map((note) => {
      const item = document.createElement("li");
      item.textContent = note;
      return item;
    })
  );
  const body = $("RepeticaoTabela").tBodies[0];
  body.replaceChildren();
  // An approved transcript of other phrases altogether is said so, not listed phrase by phrase.
  const changes = result.stray ? [] : result.changes || [];
  for (const change of changes) {
    const row = body.insertRow();
    row.className = change.kind;
    cell(row, change.line ? String(change.line) : "");
    cell(row, change.phrase);
    let approved = change.kind === "added" ? T.replayAdded : answerText(change.approved);
    if (change.kind === "other") approved = fill(T.replayOther, change.approvedPhrase) + "\n" + approved;
    cell(row, approved);
    cell(row, change.kind === "removed" ? T.replayRemoved : answerText(change.now));
  }
  $("RepeticaoTabela").hidden = changes.length === 0;
  const approvable = played(result) && (result.changes.length > 0 || Boolean(result.missing));
  $("Aprovar").disabled = !approvable;
}

// The replay of the folder as the studio holds it now, or null once what kept it from being made is said.
async function replayFolder() {
  const folder = studio.folder;
  if (!folder) {
    say(texts().modeNone);
    return null;
  }
  const [phrases, approved] = await Promise.all([wholeBytes(walkthroughName()), wholeBytes(transcriptName())]);
  for (const bytes of [phrases, approved]) {
    if (typeof bytes === "string") {
      show({ error: bytes });
      return null;
    }
  }
  if (studio.folder !== folder) return null;
  return { folder, result: replayNow(phrases, approved) };
}

export async function replay() {
  const replayed = await replayFolder();
  if (!replayed) return;
  shown = { folder: replayed.folder, transcript: replayed.result.transcript };
  show(replayed.result);
}

// The transcript shown becomes the approved one, unless the folder changed since: then the new replay shows,
// for the author to read before approving it.
export async function approve() {
  const T = texts();
  const replayed = await replayFolder();
  if (!replayed || !played(replayed.result)) return;
  if (!shown || shown.folder !== replayed.folder || shown.transcript !== replayed.result.transcript) {
    shown = { folder: replayed.folder, transcript: replayed.result.transcript };
    show(replayed.result);
    say(T.replayStale, true);
    return;
  }
  const name = transcriptName();
  if (!(await saveFile(name, bytesOfBase64(shown.transcript)))) return;
  await replay();
  say(fill(T.approved, name));
}

// A file of the walkthrough's saved as any saved file is, and shown where the studio shows it.
async function saveFile(name, bytes) {
  const folder = studio.folder;
  const isNew = !folder.entries.has(name);
  if (!(await keep(name, bytes))) return false;
  if (studio.folder !== folder) return false;
  if (isNew) on.changed(false, name);
  else on.reloaded(name);
  return true;
}

// The phrases recorded wait their turn: each is added to the walkthrough as the one before left it.
let recording = Promise.resolve();

export const recordingOn = () => $("Gravar").getAttribute("aria-pressed") === "true";

function toggleRecording() {
  const on = !recordingOn();
  $("Gravar").setAttribute("aria-pressed", String(on));
  if (on) say(fill(texts().recording, walkthroughName()));
}

// A phrase entered in the game, as its page read it, added to the walkthrough as a line of UTF-8, with the
// line end the walkthrough already uses.
export function heard(phrase) {
  if (!recordingOn() || !studio.folder) return;
  const folder = studio.folder;
  recording = recording.then(async () => {
    const T = texts();
    const name = walkthroughName();
    if (studio.folder !== folder) return;
    if (on.editedFile() === name) {
      say(fill(T.recordEdited, name), true);
      return;
    }
    const before = await wholeBytes(name);
    if (typeof before === "string") {
      say(before, true);
      return;
    }
    const old = before || new Uint8Array();
    const crlf = old.indexOf(10) > 0 && old[old.indexOf(10) - 1] === 13;
    const end = crlf ? "\r\n" : "\n";
    const parts = [old];
    if (old.length && old[old.length - 1] !== 10) parts.push(new TextEncoder().encode(end));
    parts.push(new TextEncoder().encode(phrase + end));
    const bytes = new Uint8Array(parts.reduce((size, part) => size + part.length, 0));
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    await saveFile(name, bytes);
  });
}

// Another folder: nothing of the last one's replay stays.
export function forgetReplay() {
  shown = null;
  show({});
  $("RepeticaoResumo").textContent = "";
}

export function setUpReplayControls() {
  $("Repetir").addEventListener("click", replay);
  $("Aprovar").addEventListener("click", approve);
  $("Gravar").addEventListener("click", toggleRecording);
}
