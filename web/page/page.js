// The page's side of the engine (engine/webconsole.cpp): it moves typed characters in and texts out, and knows
// none of the game's rules. Every text goes in through textContent or value, never as markup.
import { bytesOfBase64, instantiateFromElement, withBytes } from "../bridge/bridge.js";
import { setUpPhraseBox } from "./phrasebox.js";

const $ = (id) => document.getElementById(id);

function start() {
  const frase = $("Frase");
  const failure = $("Falha");
  $("Titulo").textContent = document.title;
  let failed = false;

  function fail(text) {
    if (failed) return;
    failed = true;
    failure.textContent = text;
    failure.hidden = false;
    frase.disabled = true;
  }
  // (The page is ASCII throughout, its other characters written as escapes: a browser decodes an ASCII page
  // several times faster.)
  const LoadFailure =
    "O jogo n\u00e3o p\u00f4de ser carregado nesta p\u00e1gina. Recarregue-a ou abra-a em outro navegador.";
  window.addEventListener("error", () => fail(LoadFailure));
  window.addEventListener("unhandledrejection", () => fail(LoadFailure));
  if (typeof WebAssembly !== "object") {
    fail("Este navegador n\u00e3o executa WebAssembly, de que o jogo precisa. Abra a p\u00e1gina num navegador atual.");
    return;
  }

  let ready = false;
  let answerMark = false;

  // A phrase recalled from the engine's history with Up or Down, with the caret after it, as in the window.
  function showRecalled(phrase) {
    frase.value = phrase;
    frase.setSelectionRange(frase.value.length, frase.value.length);
  }

  const dialog = $("Erro");
  // Escape closes it too, as the window's dialog; either way the focus goes back to the phrase box.
  $("ErroOK").addEventListener("click", () => dialog.close());
  dialog.addEventListener("close", () => frase.focus());
  // Enter anywhere in it presses OK, as in the window's message box: Orca 48 moves the browser's focus from
  // OK to the dialog itself when it reads the alert, and Enter there would otherwise do nothing.
  dialog.addEventListener("keydown", (event) => {
    if (event.key !== "Enter" || event.isComposing) return;
    event.preventDefault();
    dialog.close();
  });

  window.Module = {
    // The engine's module, given to its script rather than fetched by it: it is small.
    instantiateWasm(imports, instantiated) {
      try {
        return instantiateFromElement("kwirp-module", imports, instantiated);
      } catch (error) {
        fail(LoadFailure); // the engine's script only logs this, and would wait for ever
        throw error;
      }
    },
    kwirpPage: {
      // A text of `count` code points at `pointer`, in slices that stay within a call's argument limit.
      text(pointer, count) {
        const points = Module.HEAPU32.subarray(pointer >> 2, (pointer >> 2) + count);
        let text = "";
        for (let at = 0; at < count; at += 8192) text += String.fromCodePoint(...points.subarray(at, at + 8192));
        return text;
      },
      setText(id, text) {
        const element = $(id);
        if (id === "Mensag") {
          // Orca takes an answer that repeats the last one for a repeated event, and stays silent: every other
          // answer ends in a line break, which shows nothing and is not spoken, so that no two answers in a
          // row look alike to it.
          if (text) answerMark = !answerMark;
          const mark = text && answerMark ? [document.createElement("br")] : [];
          element.replaceChildren(document.createTextNode(text), ...mark);
        } else if ("value" in element && element.tagName === "TEXTAREA") {
          element.value = text;
          if (id === "Memo1") element.scrollTop = 0;
        } else {
          element.textContent = text;
        }
      },
      phrase: () => frase.value,
      showRecalled,
      focusPhrase: () => {
        if (!dialog.open) frase.focus();
      },
      reportError(text) {
        $("ErroTexto").textContent = text;
        if (!dialog.open) dialog.showModal();
        $("ErroOK").focus();
      },
      addEntry(id, text) {
        const option = document.createElement("option");
        option.textContent = text;
        $(id).appendChild(option);
      },
    },
    onAbort: () => fail(LoadFailure),
    print: () => {},
    printErr: () => {},
    onRuntimeInitialized() {
      try {
        const adventure = JSON.parse($("kwirp-adventure").textContent);
        for (const [name, content] of adventure.files) {
          withBytes(Module, [bytesOfBase64(name), bytesOfBase64(content)], Module._kwirp_set_file);
        }
        [adventure.verbs, adventure.nouns].forEach((list, which) => {
          for (const entry of list) withBytes(Module, [which, bytesOfBase64(entry)], Module._kwirp_add_entry);
        });
        ready = true;
        // Announced from now on: the initial text is no answer.
        $("Mensag").setAttribute("aria-live", "polite");
      } catch (error) {
        fail(LoadFailure);
      }
    },
  };

  setUpPhraseBox(frase, () => ready);

  // The page opens at its top, with the phrase box in sight; a page that holds it in a frame (the authors'
  // studio) is not scrolled to it.
  window.addEventListener("DOMContentLoaded", () => frase.focus({ preventScroll: true }));
  frase.focus({ preventScroll: true });
}

start();
