// The studio's engine: the authors' library and the page making, compiled by emcc. Its answers are JSON; its
// copy of the author's folder is a folder of its memory file system.
import { withBytes, withStrings } from "../bridge/bridge.js";
import { studio } from "./state.js";

// A function of the engine's, called with texts as C strings, and its JSON answer.
export const ask = (name, ...args) =>
  withStrings(Module, args, (...values) => JSON.parse(Module.UTF8ToString(Module["_" + name](...values))));

// The engine's text of `bytes` as the editor shows them.
export const textToEdit = (bytes) =>
  withBytes(Module, [bytes], (pointer, length) =>
    Module.UTF8ToString(Module._kwirp_studio_text_to_edit(pointer, length))
  );

// Edited text as the file `name`, which held `found` (empty for a new file), is saved: {bytes} (base64) or
// {error, line}.
export const textToSave = (name, text, found) =>
  withBytes(Module, [name, text, found], (...values) =>
    JSON.parse(Module.UTF8ToString(Module._kwirp_studio_text_to_save(...values)))
  );

export const readLimit = () => Module._kwirp_studio_read_limit();

// The player's page of the folder: {bytes} or {error}.
export function publish(title) {
  return withStrings(Module, [title], (pointer) => {
    const page = Module._kwirp_studio_publish(pointer);
    const bytes = Module.HEAPU8.slice(page, page + Module._kwirp_studio_result_size());
    return bytes[0] === 0x7b ? JSON.parse(new TextDecoder().decode(bytes)) : { bytes };
  });
}

const pathOf = (name) => studio.setup.folder + "/" + name;

export function clearEngineFolder() {
  const FS = Module.FS;
  for (const name of FS.readdir(studio.setup.folder)) {
    if (name === "." || name === "..") continue;
    const path = pathOf(name);
    if (FS.isDir(FS.stat(path).mode)) FS.rmdir(path);
    else FS.unlink(path);
  }
}

export function putInEngine(name, entry) {
  const path = pathOf(name);
  if (entry.kind === "folder") {
    Module.FS.mkdir(path);
    return;
  }
  // A file read again takes the place of its old copy, which may be one the game was kept from reading.
  if (Module.FS.analyzePath(path).exists) Module.FS.chmod(path, 0o666);
  Module.FS.writeFile(path, entry.bytes || new Uint8Array());
  // A file the browser may not read is one the game cannot read either.
  if (entry.unreadable) Module.FS.chmod(path, 0);
}

export const readFromEngine = (name) => Module.FS.readFile(pathOf(name));
export function removeFromEngine(name) {
  const FS = Module.FS;
  if (FS.isDir(FS.stat(pathOf(name)).mode)) FS.rmdir(pathOf(name));
  else FS.unlink(pathOf(name));
}

// A file of the engine's copy renamed, or dropped where the new name holds it already.
export function renameInEngine(from, to) {
  const FS = Module.FS;
  if (!FS.analyzePath(pathOf(from)).exists) return;
  if (FS.analyzePath(pathOf(to)).exists) FS.unlink(pathOf(from));
  else FS.rename(pathOf(from), pathOf(to));
}
