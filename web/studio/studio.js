"use strict";
// The studio's script: it moves the author's files between their folder, the engine's memory and the game
// being played, and shows what the engine says of them. Every rule of the game and of the checks is the
// engine's; every text from a file or a name is shown as text.
(() => {
  const $ = (id) => document.getElementById(id);
  const Folder = "/aventura";
  const VocabularyFiles = ["verbos.txt", "substantivos.txt"];

  // --- The engine -------------------------------------------------------------------------------------
  // Text for the engine: UTF-8 with a NUL after it, in the engine's memory until the call returns.
  function withStrings(args, work) {
    const pointers = [];
    const values = args.map((arg) => {
      if (typeof arg !== "string") return arg;
      const bytes = new TextEncoder().encode(arg);
      const pointer = Module._malloc(bytes.length + 1);
      Module.HEAPU8.set(bytes, pointer);
      Module.HEAPU8[pointer + bytes.length] = 0;
      pointers.push(pointer);
      return pointer;
    });
    try { return work(values); } finally { pointers.forEach((p) => Module._free(p)); }
  }
  const ask = (name, ...args) => withStrings(args, (values) => JSON.parse(Module.UTF8ToString(Module["_" + name](...values))));
  let T = {}; // the studio's words in the author's language, from the engine
  // "%s" places filled in order.
  const fill = (pattern, ...values) => values.reduce((text, value) => text.replace("%s", () => value), pattern);

  function bytesOfBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // --- What the author sees of the studio's state --------------------------------------------------------
  function say(text, error = false) {
    const status = $("Estado");
    status.textContent = text;
    status.classList.toggle("erro", error);
  }

  // The adventure as the studio holds it: each file of the folder's top level, its bytes (or the first bytes
  // the game reads of a large one), and whether the browser could read it.
  let folder = null;
  let editing = null; // the name of the file in the editor
  let editorChanged = false;

  function engineFolderClear() {
    const FS = Module.FS;
    for (const name of FS.readdir(Folder)) {
      if (name === "." || name === "..") continue;
      const path = Folder + "/" + name;
      if (FS.isDir(FS.stat(path).mode)) FS.rmdir(path);
      else FS.unlink(path);
    }
  }

  function putInEngine(name, entry) {
    const path = Folder + "/" + name;
    if (entry.kind === "folder") { Module.FS.mkdir(path); return; }
    Module.FS.writeFile(path, entry.bytes || new Uint8Array());
    // A file the browser may not read is one the game cannot read either.
    if (entry.unreadable) Module.FS.chmod(path, 0);
  }

  const readLimit = () => Module._kwirp_studio_read_limit();

  // `work` done on each of `items`, no more than `atOnce` at a time, the results in the items' order. A browser
  // reads a folder's files faster a few at a time than one by one.
  async function inTurns(items, atOnce, work) {
    const results = new Array(items.length);
    let next = 0;
    const worker = async () => {
      while (next < items.length) {
        const at = next++;
        results[at] = await work(items[at]);
      }
    };
    await Promise.all(Array.from({ length: Math.min(atOnce, items.length) }, worker));
    return results;
  }

  // The first `limit` bytes of each file, or null for one the browser will not read. A browser reads many
  // small files much faster as one: each group is read whole, and a group that fails file by file. Only a file
  // longer than the limit is cut, since a cut costs the browser as much as a read.
  async function readGroup(group, limit) {
    const parts = group.map((file) => {
      try { return file.size > limit ? file.slice(0, limit) : file; } catch (error) { return null; }
    });
    if (parts.every((part) => part instanceof Blob)) {
      try {
        const whole = new Uint8Array(await new Blob(parts).arrayBuffer());
        let at = 0;
        return parts.map((part) => whole.subarray(at, (at += part.size)));
      } catch (error) { /* file by file, below */ }
    }
    return inTurns(parts, 1, async (part) => {
      try { return new Uint8Array(await part.arrayBuffer()); } catch (error) { return null; }
    });
  }

  async function readAll(files, limit) {
    const groups = [];
    for (let from = 0; from < files.length; from += 64) groups.push(files.slice(from, from + 64));
    return (await inTurns(groups, 8, (group) => readGroup(group, limit))).flat();
  }

  // files: [{name, kind: "file"|"folder", file}] of the folder's top level.
  async function openFolder(name, handle, files) {
    if (editorChanged && !confirm(T.loseFolder)) return;
    say(fill(T.opening, name));
    const limit = readLimit();
    const entries = new Map();
    const waiting = []; // [entry, file] of the files not read yet
    for (const item of files) {
      if (item.kind === "folder") { entries.set(item.name, { kind: "folder" }); continue; }
      const entry = { kind: "file", bytes: null, unreadable: false, reading: true };
      entries.set(item.name, entry);
      waiting.push([item.name, entry, item.file]);
    }
    const read = async (list) => {
      const bytes = await readAll(list.map(([, , file]) => file), limit);
      list.forEach(([, entry], i) => Object.assign(entry, { bytes: bytes[i], unreadable: bytes[i] === null, reading: false }));
    };
    // The words first: with them and the files' names, the list and the map stand before any answer is read,
    // which in a large folder takes the browser a while.
    await read(waiting.filter(([file]) => VocabularyFiles.includes(file)));
    const answers = waiting.filter(([file]) => !VocabularyFiles.includes(file));
    const opened = { name, handle, entries };
    folder = opened;
    engineFolderClear();
    for (const [file, entry] of entries) putInEngine(file, entry);
    closeEditor();
    showMode();
    showNames();
    await read(answers);
    if (folder !== opened) return; // another folder was opened meanwhile
    for (const [file, entry] of answers) putInEngine(file, entry);
    refresh(true);
    say(fill(T.opened, name));
  }

  // --- Saving: in the folder itself where the browser may write there, by downloading elsewhere ----------
  function showMode() {
    $("Modo").textContent = !folder ? T.modeNone
      : folder.handle ? T.modeWrite
      : "showDirectoryPicker" in window ? T.modeReadPicker : T.modeRead;
  }

  function download(name, bytes, type = "text/plain") {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // Writes a file of the folder whole or not at all: a browser writes to a copy and puts it in place at the
  // end. Throws what stopped it; the folder's file is then as it was.
  async function writeToFolder(name, bytes) {
    if (!folder.handle) { download(name, bytes); return "downloaded"; }
    const file = await folder.handle.getFileHandle(name, { create: true });
    const writable = await file.createWritable();
    try {
      await writable.write(bytes);
      await writable.close();
    } catch (error) {
      try { await writable.abort(); } catch (ignored) { /* already closed */ }
      throw error;
    }
    return "written";
  }

  // A file changed: in the folder first, then, once it is there, in the engine and the game.
  async function keep(name, bytes) {
    let how;
    try {
      how = await writeToFolder(name, bytes);
    } catch (error) {
      say(fill(T.saveFailed, name, String(error && error.message || error)), true);
      return false;
    }
    folder.entries.set(name, { kind: "file", bytes, unreadable: false });
    putInEngine(name, folder.entries.get(name));
    say(how === "written" ? fill(T.saved, name)
      : fill(T.downloaded, name));
    return true;
  }

  // A file the engine made or changed in its copy of the folder: saved the same way.
  async function keepFromEngine(name) {
    return keep(name, Module.FS.readFile(Folder + "/" + name));
  }

  // --- The editor ---------------------------------------------------------------------------------------
  function closeEditor() {
    editing = null;
    editorChanged = false;
    $("Editor").value = "";
    $("Editor").disabled = true;
    $("Salvar").disabled = true;
    $("EditorTitulo").textContent = T.noFile;
  }

  function openFile(name, line = 1) {
    const entry = folder && folder.entries.get(name);
    if (!entry || entry.kind !== "file") { say(fill(T.notInFolder, name), true); return; }
    if (entry.reading) { say(fill(T.stillReading, name)); return; }
    if (entry.unreadable) { say(fill(T.unreadable, name), true); return; }
    // Files are read no further than the limit: one that reaches it is longer than the game reads.
    if (entry.bytes.length >= readLimit()) { say(fill(T.tooLarge, name), true); return; }
    if (editorChanged && editing !== name && !confirm(T.loseFile)) return;
    if (editing !== name) {
      editing = name;
      editorChanged = false;
      const editor = $("Editor");
      const p = Module._malloc(entry.bytes.length + 1);
      Module.HEAPU8.set(entry.bytes, p);
      try { editor.value = Module.UTF8ToString(Module._kwirp_studio_text_to_edit(p, entry.bytes.length)); }
      finally { Module._free(p); }
      editor.disabled = false;
      $("Salvar").disabled = false;
      $("EditorTitulo").textContent = name;
    }
    goToLine(line);
  }

  function goToLine(line) {
    const editor = $("Editor");
    let at = 0;
    for (let n = 1; n < line; ++n) {
      const next = editor.value.indexOf("\n", at);
      if (next < 0) { at = editor.value.length; break; }
      at = next + 1;
    }
    const end = editor.value.indexOf("\n", at);
    editor.focus();
    editor.setSelectionRange(at, end < 0 ? editor.value.length : end);
    const lineHeight = parseFloat(getComputedStyle(editor).lineHeight) || 18;
    editor.scrollTop = Math.max(0, (line - 3) * lineHeight);
  }

  async function save() {
    if (!editing) return;
    const game = ask("kwirp_studio_text_for_game", $("Editor").value);
    if (game.error) {
      say(`${editing}:${game.line}: ${game.error}`, true);
      goToLine(game.line);
      return;
    }
    if (await keep(editing, bytesOfBase64(game.bytes))) {
      editorChanged = false;
      refresh(VocabularyFiles.includes(editing), editing);
    }
  }

  // --- The checks, the map and the game -------------------------------------------------------------------
  let whole = true; // the map shows the whole adventure, not a group of it

  function refresh(reopen, changed) {
    if (!folder) return;
    listFiles();
    let opened = { lists: "folder" };
    if (reopen) opened = ask("kwirp_studio_open");
    showFindings(opened);
    showMap(opened);
    play(reopen || opened.error, changed);
    $("Publicar").disabled = Boolean(opened.error);
  }

  // While the answers are read: the files, and the map, which needs only their names.
  function showNames() {
    listFiles();
    const opened = ask("kwirp_studio_open");
    showMap(opened);
    $("Achados").replaceChildren();
    $("Corrigir").hidden = true;
    $("Publicar").disabled = true;
    $("Resumo").textContent = opened.error || fill(T.reading, String(folder.entries.size));
  }

  function showFindings(opened) {
    const list = $("Achados");
    list.replaceChildren();
    if (opened.error) {
      $("Resumo").textContent = opened.error;
      $("Corrigir").hidden = true;
      return;
    }
    const check = ask("kwirp_studio_check");
    if (check.error) { $("Resumo").textContent = check.error; return; }
    $("Resumo").textContent = (opened.note ? opened.note + ". " : "") + check.summary;
    for (const finding of check.findings) {
      const item = document.createElement("li");
      item.className = finding.severity;
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = finding.text;
      button.addEventListener("click", () => openFile(finding.file, finding.line));
      item.appendChild(button);
      list.appendChild(item);
    }
    $("Corrigir").hidden = !check.fixable;
  }

  function showMap(opened, part) {
    const map = $("Mapa");
    map.replaceChildren();
    if (opened.error) { $("MapaComo").textContent = ""; return; }
    const grid = part ? ask("kwirp_studio_grid", part.verbFrom, part.verbTo, part.nounFrom, part.nounTo)
      : ask("kwirp_studio_grid", -1, -1, -1, -1);
    whole = !part;
    $("MapaVoltar").hidden = whole;
    if (grid.error) { $("MapaComo").textContent = grid.error; return; }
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
    if (!cell.file) { showMap({}, cell); return; }
    if (cell.shade === "ca") { openFile(cell.file, 1); return; }
    await makeFile(ask("kwirp_studio_fill", cell.verb, cell.noun));
  }

  async function makeFile(made) {
    if (made.error) { say(made.error, true); return; }
    if (made.made && !(await keepFromEngine(made.name))) {
      Module.FS.unlink(Folder + "/" + made.name);
      return;
    }
    refresh(false, made.name);
    if (!made.made) say(fill(T.already, made.name));
    openFile(made.name, 2);
  }

  // The game, played on the files as they are: the very page Publish writes, in a frame.
  function play(reload, changed) {
    const frame = $("Jogo");
    const game = frame.contentWindow && frame.contentWindow.Module;
    if (!reload && changed && game && game._kwirp_set_file) {
      // The game goes on where it is, with the changed file in place of the old, as the window would find it.
      try {
        const name = new TextEncoder().encode(changed);
        const bytes = folder.entries.get(changed).bytes;
        const at = game._malloc(name.length + bytes.length + 1);
        game.HEAPU8.set(name, at);
        game.HEAPU8.set(bytes, at + name.length);
        game._kwirp_set_file(at, name.length, at + name.length, bytes.length);
        game._free(at);
        return;
      } catch (error) { /* the page as a whole, below */ }
    }
    if (!reload && !changed) return;
    // What keeps the page from being made keeps the game from being played: said where the game would be.
    const page = publish($("TituloPagina").value);
    $("JogoErro").textContent = page.error || "";
    $("JogoErro").hidden = !page.error;
    frame.hidden = Boolean(page.error);
    if (page.error) return;
    // The game takes the focus as it starts, as the page does; the author stays where they were, unless they
    // were playing.
    const focused = document.activeElement;
    frame.addEventListener("load", () => {
      if (focused === frame) return;
      if (focused && focused !== document.body) focused.focus({ preventScroll: true });
      else if (document.activeElement === frame) frame.blur();
    }, { once: true });
    frame.srcdoc = new TextDecoder().decode(page.bytes);
  }

  function publish(title) {
    return withStrings([title], ([p]) => {
      const pointer = Module._kwirp_studio_publish(p);
      const bytes = Module.HEAPU8.slice(pointer, pointer + Module._kwirp_studio_result_size());
      return bytes[0] === 0x7b ? JSON.parse(new TextDecoder().decode(bytes)) : { bytes };
    });
  }

  // --- Controls -------------------------------------------------------------------------------------------
  function translatePage() {
    const ids = {
      Titulo: "title", AbrirPastaRotulo: "openFolder", GravarNaPasta: "openToWrite", ArquivosTitulo: "files",
      FrasePedidaRotulo: "phraseAnswer", CriarResposta: "makeFile", AchadosTitulo: "findings", Corrigir: "fix",
      Salvar: "save", JogoTitulo: "play", TituloPaginaRotulo: "pageTitle", Publicar: "publish", MapaTitulo: "map",
      MapaVoltar: "wholeMap", EditorTitulo: "noFile", NovaAventura: "newAdventure",
    };
    for (const [id, name] of Object.entries(ids)) $(id).textContent = T[name];
    $("Jogo").title = T.play;
    document.title = T.title;
  }

  function listFiles() {
    const list = $("Arquivos");
    list.replaceChildren();
    if (!folder) return;
    // A folder without its own words can be started as kwirp-play --new starts one.
    $("NovaAventura").hidden = VocabularyFiles.some((name) => folder.entries.has(name));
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

  // A folder picked by the folder input: every file below it, of which the top level is the adventure.
  $("AbrirPasta").addEventListener("change", () => {
    const picked = [...$("AbrirPasta").files];
    if (!picked.length) return;
    if (!picked[0].webkitRelativePath) { say(T.pickFolder, true); return; }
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

  // What stands for a file the browser would not hand over: reading it fails as reading a refused file does.
  const unreadableFile = (error) => ({ size: 0, arrayBuffer: () => Promise.reject(error) });

  // A folder the browser lets the studio write in: picked, dropped, or the origin's own for the tests.
  async function openDirectoryHandle(handle) {
    const entries = [];
    for await (const entry of handle.values()) entries.push(entry);
    const files = await inTurns(entries, 16, async (entry) => {
      if (entry.kind === "directory") return { name: entry.name, kind: "folder" };
      try { return { name: entry.name, kind: "file", file: await entry.getFile() }; }
      catch (error) { return { name: entry.name, kind: "file", file: unreadableFile(error) }; }
    });
    const writable = typeof FileSystemFileHandle !== "undefined" && "createWritable" in FileSystemFileHandle.prototype;
    await openFolder(handle.name || "aventura", writable ? handle : null, files);
  }

  if ("showDirectoryPicker" in window) {
    $("GravarNaPasta").hidden = false;
    $("GravarNaPasta").addEventListener("click", async () => {
      let handle;
      try { handle = await window.showDirectoryPicker({ mode: "readwrite" }); } catch (error) { return; }
      await openDirectoryHandle(handle);
    });
  }

  // Drag and drop of a folder, in every engine through its entries, and writable where the engine gives a handle.
  document.addEventListener("dragover", (event) => event.preventDefault());
  document.addEventListener("drop", async (event) => {
    event.preventDefault();
    const item = event.dataTransfer.items && event.dataTransfer.items[0];
    if (!item) return;
    // Both ways in are taken at once: the dropped items are gone once the event is over.
    const entry = item.webkitGetAsEntry && item.webkitGetAsEntry();
    const handle = item.getAsFileSystemHandle && "showDirectoryPicker" in window
      ? item.getAsFileSystemHandle().catch(() => null) : null;
    const folderHandle = await handle;
    if (folderHandle && folderHandle.kind === "directory") {
      try { await folderHandle.requestPermission({ mode: "readwrite" }); } catch (error) { /* read only */ }
      return openDirectoryHandle(folderHandle);
    }
    if (!entry || !entry.isDirectory) { say(T.dropFolder, true); return; }
    const reader = entry.createReader();
    const children = [];
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (!batch.length) break;
      children.push(...batch);
    }
    const files = await inTurns(children, 16, async (child) => {
      if (child.isDirectory) return { name: child.name, kind: "folder" };
      try { return { name: child.name, kind: "file", file: await new Promise((ok, no) => child.file(ok, no)) }; }
      catch (error) { return { name: child.name, kind: "file", file: unreadableFile(error) }; }
    });
    openFolder(entry.name, null, files);
  });

  $("Editor").addEventListener("input", () => { editorChanged = true; });
  $("Salvar").addEventListener("click", save);
  $("Editor").addEventListener("keydown", (event) => {
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "s") { event.preventDefault(); save(); }
  });
  $("CriarResposta").addEventListener("click", () => {
    if (!folder) return;
    makeFile(ask("kwirp_studio_answer", $("FrasePedida").value));
  });
  $("FrasePedida").addEventListener("keydown", (event) => {
    if (event.key === "Enter") { event.preventDefault(); $("CriarResposta").click(); }
  });
  $("Corrigir").addEventListener("click", async () => {
    const fixed = ask("kwirp_studio_fix");
    if (fixed.error) { say(fixed.error, true); return; }
    for (const name of fixed.rewritten) await keepFromEngine(name);
    say(fixed.lines.join("\n"));
    refresh(true);
  });
  $("MapaVoltar").addEventListener("click", () => showMap({}));
  $("NovaAventura").addEventListener("click", async () => {
    // The studio's own folder for it is no author's: nothing there is kept from being read.
    Module.FS.ignorePermissions = true;
    let started;
    const made = new Map();
    try {
      started = ask("kwirp_studio_new_adventure");
      for (const name of started.files || []) made.set(name, Module.FS.readFile(started.folder + "/" + name));
    } finally { Module.FS.ignorePermissions = false; }
    if (started.error) { say(started.error, true); return; }
    // Only what the folder lacks: nothing of the author's is ever replaced.
    const added = [];
    for (const [name, bytes] of made) {
      if (folder.entries.has(name)) continue;
      if (!(await keep(name, bytes))) return;
      added.push(name);
    }
    refresh(true);
    say(fill(T.started, added.join(", ")));
  });
  $("Publicar").addEventListener("click", () => {
    const title = $("TituloPagina").value;
    const page = publish(title);
    if (page.error) { say(page.error, true); return; }
    const note = Module.UTF8ToString(Module._kwirp_studio_left_out());
    const name = (folder ? folder.name : "aventura") + ".html";
    download(name, page.bytes, "text/html");
    window.kwirpStudio.published = page.bytes;
    say(fill(T.published, name) + (note ? " " + note : ""));
  });
  // Closing the tab with changes not saved asks first.
  window.addEventListener("beforeunload", (event) => {
    if (!editorChanged) return;
    event.preventDefault();
    event.returnValue = "";
  });

  // What a script may ask of the studio, as the tests do: open a folder by its handle or by its files (each
  // a File or anything with a name, a size and slice()), and the page it last published.
  const openFiles = (name, files) => openFolder(name, null, files.map((file) => ({ name: file.name, kind: "file", file })));
  window.kwirpStudio = { openDirectoryHandle, openFiles, ready: false, published: null };

  window.Module = {
    instantiateWasm(imports, instantiated) {
      const text = atob($("kwirp-studio-module").textContent);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      const module = new WebAssembly.Module(bytes);
      const instance = new WebAssembly.Instance(module, imports);
      instantiated(instance, module);
      return instance.exports;
    },
    print: () => {},
    printErr: () => {},
    onRuntimeInitialized() {
      const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
      withStrings([languages.join(",")], ([p]) => Module._kwirp_studio_language(p));
      T = JSON.parse(Module.UTF8ToString(Module._kwirp_studio_texts()));
      document.documentElement.lang = T.language;
      // The parts of the player's page, for the engine to make pages of.
      const game = JSON.parse($("kwirp-game").textContent);
      const parts = [game.page, game.engine, null, game.fonts].map((text, i) =>
        i === 2 ? bytesOfBase64(game.module) : new TextEncoder().encode(text));
      const pointers = parts.map((bytes) => { const p = Module._malloc(bytes.length + 1); Module.HEAPU8.set(bytes, p); return p; });
      Module._kwirp_studio_game_parts(...pointers.flatMap((p, i) => [p, parts[i].length]));
      pointers.forEach((p) => Module._free(p));
      Module.FS.mkdir(Folder);
      Module.FS.mkdir("/novas"); // where a new adventure starts before its files go to the author's folder
      // The game cannot read a file its player may not read, and nor can the studio's copy of one.
      Module.FS.ignorePermissions = false;
      translatePage();
      showMode();
      window.kwirpStudio.readyAt = performance.now();
      window.kwirpStudio.ready = true;
    },
  };
})();
