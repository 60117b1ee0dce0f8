// The ways in to an author's folder: the folder input (or the adventure's files, where an engine's folder
// input chooses files), the directory picker where there is one, a dropped folder, and the scripts of the
// tests, each handing the folder's top level to openFolder.
import { openFolder } from "./folder.js";
import { inTurns } from "./reading.js";
import { $, fill, say, texts } from "./state.js";

// A pick that ended with no folder: said, with the way to start where a browser cannot pick an empty folder.
const noFolder = () => say(fill(texts().noFolderPicked, texts().startAdventure));
const failed = (error) => say(fill(texts().pickFailed, String((error && error.message) || error)), true);

// What stands for a file the browser would not hand over: reading it fails as reading a refused file does.
const unreadableFile = (error) => ({ size: 0, arrayBuffer: () => Promise.reject(error) });

// A folder the browser lets the studio write in: picked, dropped, or the origin's own for the tests.
export async function openDirectoryHandle(handle) {
  const entries = [];
  for await (const entry of handle.values()) entries.push(entry);
  const files = await inTurns(entries, 16, async (entry) => {
    if (entry.kind === "directory") return { name: entry.name, kind: "folder" };
    try {
      return { name: entry.name, kind: "file", file: await entry.getFile() };
    } catch (error) {
      return { name: entry.name, kind: "file", file: unreadableFile(error) };
    }
  });
  const writable = typeof FileSystemFileHandle !== "undefined" && "createWritable" in FileSystemFileHandle.prototype;
  await openFolder(handle.name || "aventura", writable ? handle : null, files, handle);
}

// Open a folder by its files (each a File or anything with a name, a size and slice()), as the tests do.
export const openFiles = (name, files) =>
  openFolder(
    name,
    null,
    files.map((file) => ({ name: file.name, kind: "file", file }))
  );

// The ways in: the folder input, the directory picker where there is one, and a dropped folder.
export function setUpFolderControls() {
  // A folder picked by the folder input: every file below it, of which the top level is the adventure.
  $("AbrirPasta").addEventListener("change", () => {
    const picked = [...$("AbrirPasta").files];
    if (!picked.length) {
      noFolder();
      return;
    }
    // Files chosen without their folder, as an engine whose folder input shows a chooser of files hands
    // them: they are the adventure's, and the studio saves them by download.
    if (!picked[0].webkitRelativePath) {
      openFolder(
        "aventura",
        null,
        picked.map((file) => ({ name: file.name, kind: "file", file }))
      );
      return;
    }
    const name = picked[0].webkitRelativePath.split("/")[0];
    const files = [];
    const folders = new Set();
    for (const file of picked) {
      const parts = file.webkitRelativePath.split("/");
      if (parts.length === 2) files.push({ name: parts[1], kind: "file", file });
      else if (parts.length > 2) folders.add(parts[1]);
    }
    for (const sub of folders) files.push({ name: sub, kind: "folder" });
    openFolder(name, null, files);
  });
  $("AbrirPasta").addEventListener("cancel", noFolder);

  if ("showDirectoryPicker" in window) {
    $("GravarNaPasta").hidden = false;
    $("GravarNaPasta").addEventListener("click", async () => {
      let handle;
      try {
        handle = await window.showDirectoryPicker({ mode: "readwrite" });
      } catch (error) {
        if (error && error.name === "AbortError") noFolder();
        else failed(error);
        return;
      }
      await openDirectoryHandle(handle);
    });
  }

  // Drag and drop of a folder, in every engine through its entries, and writable where the engine gives a handle.
  document.addEventListener("dragover", (event) => event.preventDefault());
  document.addEventListener("drop", async (event) => {
    event.preventDefault();
    const item = event.dataTransfer.items && event.dataTransfer.items[0];
    if (!item) return;
    // Both ways in are taken at once: the dropped items are gone once the event is over. Some engines hand a
    // page only a dropped folder's address, which it may not read: no file at all.
    const entry = item.webkitGetAsEntry && item.webkitGetAsEntry();
    const handed = event.dataTransfer.files.length > 0;
    const handle =
      item.getAsFileSystemHandle && "showDirectoryPicker" in window
        ? item.getAsFileSystemHandle().catch(() => null)
        : null;
    const folderHandle = await handle;
    // Opened at once: asking to write here would wait for an answer no prompt may ever give; the first write
    // in place asks.
    if (folderHandle && folderHandle.kind === "directory") return openDirectoryHandle(folderHandle);
    if (!entry || !entry.isDirectory) {
      say(handed ? texts().dropFolder : fill(texts().dropNotHanded, texts().openFolder), true);
      return;
    }
    const reader = entry.createReader();
    const children = [];
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (!batch.length) break;
      children.push(...batch);
    }
    const files = await inTurns(children, 16, async (child) => {
      if (child.isDirectory) return { name: child.name, kind: "folder" };
      try {
        return { name: child.name, kind: "file", file: await new Promise((ok, no) => child.file(ok, no)) };
      } catch (error) {
        return { name: child.name, kind: "file", file: unreadableFile(error) };
      }
    });
    openFolder(entry.name, null, files);
  });
}
