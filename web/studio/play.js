// The game, played on the files as they are: the very page Publish writes, in a frame.
import { withBytes } from "../bridge/bridge.js";
import { publish } from "./engine.js";
import { $, studio } from "./state.js";

// The element the author was last in, outside the game.
let lastOutside = null;
document.addEventListener("focusin", (event) => {
  if (event.target !== $("Jogo")) lastOutside = event.target;
});

export function play(reload, changed) {
  const frame = $("Jogo");
  const game = frame.contentWindow && frame.contentWindow.Module;
  if (!reload && changed && game && game._kwirp_set_file) {
    // The game goes on where it is, with the changed file in place of the old, as the window would find it.
    try {
      withBytes(game, [changed, studio.folder.entries.get(changed).bytes], game._kwirp_set_file);
      return;
    } catch (error) {
      /* the page as a whole, below */
    }
  }
  if (!reload && !changed) return;
  // What keeps the page from being made keeps the game from being played: said where the game would be.
  const page = publish($("TituloPagina").value);
  $("JogoErro").textContent = page.error || "";
  $("JogoErro").hidden = !page.error;
  frame.hidden = Boolean(page.error);
  if (page.error) return;
  // The game takes the focus as it starts, as the page does; the author stays where they were, unless they
  // were playing: where they are when it has started, which may be elsewhere than when it was asked.
  const playing = document.activeElement === frame;
  // Focus events tell where the author goes; a window without the focus has none, but its active element.
  if (!playing && document.activeElement) lastOutside = document.activeElement;
  frame.addEventListener(
    "load",
    () => {
      if (playing) return;
      if (lastOutside && lastOutside.isConnected && lastOutside !== document.body) {
        lastOutside.focus({ preventScroll: true });
      }
      if (document.activeElement === frame) frame.blur();
    },
    { once: true }
  );
  frame.srcdoc = new TextDecoder().decode(page.bytes);
}

// Each phrase entered in the game, as its page reads it, handed to `heard`: the page tells a page that holds
// it in a frame, each time it starts again.
export function listenToGame(heard) {
  const frame = $("Jogo");
  frame.addEventListener("load", () => {
    if (frame.contentWindow) frame.contentWindow.addEventListener("kwirp-phrase", (event) => heard(event.detail));
  });
}
