// The JavaScript linter's rules, run by tests/format/run.mjs from the project's folder: eslint's recommended
// ones, for the browser's ES modules (the engine that emcc builds is the global Module) and the checks' own
// node scripts.
import js from "@eslint/js";
import globals from "globals";

export default [
  js.configs.recommended,
  // A caught error keeps its name where the handler does not need it, saying what was caught.
  { rules: { "no-unused-vars": ["error", { caughtErrors: "none" }] } },
  {
    files: ["web/**/*.js", "web/**/*.mjs"],
    languageOptions: {
      sourceType: "module",
      globals: { ...globals.browser, Module: "readonly" },
    },
  },
  {
    files: ["tests/**/*.js", "tests/**/*.mjs", "dev/**/*.js", "dev/**/*.mjs"],
    languageOptions: { sourceType: "module", globals: globals.node },
  },
];
