// The findings: what kwirp-check says of the folder, each a way to the line it is about.
import { openFile } from "./editor.js";
import { ask } from "./engine.js";
import { $ } from "./state.js";

export function showFindings(opened) {
  const list = $("Achados");
  list.replaceChildren();
  if (opened.error) {
    $("Resumo").textContent = opened.error;
    $("Corrigir").hidden = true;
    return;
  }
  const check = ask("kwirp_studio_check");
  if (check.error) {
    $("Resumo").textContent = check.error;
    return;
  }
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
