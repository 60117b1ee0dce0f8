// The folder read again, unasked, whenever the author may have changed it elsewhere: on coming back to the tab
// or to the window (the game's frame counts as the page: moving between the two is no coming back), and on
// another tab's write. A reason to look that comes while one look is under way takes one more after it.
import { whenOtherTabsWrite } from "./disk.js";
import { readFolderAgain } from "./folder.js";
import { $, studio } from "./state.js";

let looking = false;
let lookOnceMore = false;
let away = false;
async function lookAgain() {
  if (!studio.folder || !studio.folder.directory) return;
  if (looking) {
    lookOnceMore = true;
    return;
  }
  looking = true;
  try {
    do {
      lookOnceMore = false;
      await readFolderAgain();
    } while (lookOnceMore);
  } finally {
    looking = false;
  }
}
const leaving = () =>
  setTimeout(() => {
    if (!document.hasFocus()) away = true;
  });
const back = () => {
  if (!away) return;
  away = false;
  lookAgain();
};
const watch = (view) => {
  view.addEventListener("blur", leaving);
  view.addEventListener("focus", back);
};

export function setUpLookingAgain() {
  watch(window);
  $("Jogo").addEventListener("load", () => watch($("Jogo").contentWindow));
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "visible") lookAgain();
  });
  whenOtherTabsWrite(lookAgain);
}
