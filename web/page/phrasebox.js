// The phrase box: each typed character goes through the engine's command cycle, as FraseKeyPress sees it, and
// the box keeps its caret in sight as the window's does.

export function setUpPhraseBox(frase, isReady) {
  // The box keeps its caret in sight, as the window's does: a browser scrolls a box to its caret for what it
  // does itself, but not for text a script puts in. The text before the caret is measured in the box's font.
  // (Made at the first key: a canvas's context costs a page's start-up a millisecond.)
  let measure = null;
  function showCaret() {
    measure ??= document.createElement("canvas").getContext("2d");
    const style = getComputedStyle(frase);
    measure.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const shown = style.textTransform === "uppercase" ? frase.value.toUpperCase() : frase.value;
    const caret = measure.measureText(shown.slice(0, frase.selectionEnd)).width;
    const room = frase.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 2;
    if (caret - frase.scrollLeft > room) frase.scrollLeft = Math.ceil(caret - room);
    else if (caret < frase.scrollLeft) frase.scrollLeft = Math.floor(caret);
  }
  // After every key, once the browser has moved the caret or changed the text, and after every change.
  frase.addEventListener("keydown", () => setTimeout(showCaret));
  frase.addEventListener("input", showCaret);

  // Inserts text at the caret as the box would take it.
  function insert(text) {
    frase.setRangeText(text, frase.selectionStart, frase.selectionEnd, "end");
    showCaret();
  }
  // Each character through the command cycle, as FraseKeyPress sees it; Enter runs a command.
  function typeText(text) {
    let taken = "";
    for (const character of text) {
      if (character === "\r" || character === "\n") {
        if (taken) {
          insert(taken);
          taken = "";
        }
        enter();
        continue;
      }
      taken += String.fromCodePoint(Module._kwirp_type(character.codePointAt(0)));
    }
    if (taken) insert(taken);
  }
  function enter() {
    // The phrase as the engine is about to read it, for a page that holds this one in a frame (the authors'
    // studio records a walkthrough so); nothing listens on a player's page.
    dispatchEvent(new CustomEvent("kwirp-phrase", { detail: frase.value }));
    Module._kwirp_type(13);
  }

  frase.addEventListener("keydown", (event) => {
    if (!isReady() || event.isComposing || event.keyCode === 229) return;
    const plain = !event.ctrlKey && !event.metaKey && !event.altKey;
    if (event.key === "Enter") {
      // Whatever the modifiers: the box never takes a line break.
      event.preventDefault();
      enter();
    } else if ((event.key === "ArrowUp" || event.key === "ArrowDown") && plain && !event.shiftKey) {
      event.preventDefault();
      Module._kwirp_recall(event.key === "ArrowUp" ? 1 : 0);
    } else if (plain && [...event.key].length === 1) {
      event.preventDefault();
      typeText(event.key);
    }
  });
  // What keydown did not see: dead keys and compose sequences, and phone keyboards that report no key.
  frase.addEventListener("beforeinput", (event) => {
    if (!isReady()) {
      event.preventDefault();
      return;
    }
    if (event.inputType === "insertText" && event.data !== null) {
      event.preventDefault();
      typeText(event.data);
    } else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
      event.preventDefault();
      enter();
    }
    // Pasted and dropped text (insertFromPaste, insertFromDrop) stays as it came.
  });
  // An input method's text goes through the cycle once composition ends, replacing what it composed.
  let compositionStart = 0;
  frase.addEventListener("compositionstart", () => {
    compositionStart = frase.selectionStart;
    frase.classList.add("compondo");
  });
  frase.addEventListener("compositionend", (event) => {
    frase.classList.remove("compondo");
    if (!isReady() || !event.data) return;
    const end = compositionStart + event.data.length;
    if (frase.value.slice(compositionStart, end) === event.data) {
      frase.setSelectionRange(compositionStart, end);
    }
    typeText(event.data);
  });
}
