// Lays out and lints the tree's JavaScript (prettier, eslint) and Python (ruff, compiled to WebAssembly, so
// that Debian 12 and 13 run the same version whatever Python they carry), with the packages that
// package-lock.json pins.
//
//   node tests/format/run.mjs check js-format|js-lint|python-format|python-lint   fails on any finding
//   node tests/format/run.mjs write [FILE...]                                     lays the files out
//
// Every relative path is the project's; each finding names its file and the command that mends it.
import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const require = createRequire(import.meta.url);

// The layout the code already had: 2 spaces, double quotes, lines up to 120.
const prettierOptions = { printWidth: 120, trailingComma: "es5" };

const ruffSettings = {
  "line-length": 120,
  "target-version": "py311", // Debian 12's Python
  lint: {
    select: ["E", "F", "W", "I", "B", "UP"],
    ignore: [
      "UP031", // printf-style formatting reads as well as format specifiers
      "E731", // a small named lambda is how these scripts name a one-line helper
    ],
    isort: { "combine-as-imports": true }, // one line for the names taken from one module
  },
};

// Where the sources are; node_modules and build folders are not.
const folders = [
  "adventure",
  "app",
  "authoring",
  "bench",
  "console",
  "core",
  "dev",
  "fuzz",
  "l10n",
  "tests",
  "tools",
  "web",
];

function sources(extensions) {
  const found = [];
  const walk = (folder) => {
    let entries;
    try {
      entries = readdirSync(join(root, folder), { withFileTypes: true });
    } catch {
      return;
    }
    for (const entry of entries) {
      const path = folder + "/" + entry.name;
      if (entry.isDirectory()) {
        if (entry.name !== "node_modules" && !entry.name.startsWith(".")) walk(path);
      } else if (extensions.some((extension) => entry.name.endsWith(extension))) found.push(path);
    }
  };
  folders.forEach(walk);
  return found.sort();
}

const javascript = [".js", ".mjs"];
const python = [".py"];
const isOf = (extensions) => (file) => extensions.some((extension) => file.endsWith(extension));

async function prettier() {
  return await import("prettier");
}

function ruff() {
  const { Workspace, PositionEncoding } = require("@astral-sh/ruff-wasm-nodejs");
  return new Workspace(ruffSettings, PositionEncoding.Utf32);
}

const read = (file) => readFileSync(join(root, file), "utf8");

const checks = {
  async "js-format"() {
    const { check } = await prettier();
    const files = sources(javascript);
    const wrong = [];
    for (const file of files) {
      try {
        if (!(await check(read(file), { ...prettierOptions, filepath: file }))) wrong.push(file);
      } catch (error) {
        wrong.push(`${file}: ${error.message.split("\n")[0]}`);
      }
    }
    return { files, wrong, tool: "prettier" };
  },
  async "js-lint"() {
    const { ESLint } = require("eslint");
    const files = sources(javascript);
    const eslint = new ESLint({ cwd: root, overrideConfigFile: join(here, "eslint.config.mjs") });
    const results = await eslint.lintFiles(files);
    const findings = [];
    for (const result of results) {
      for (const message of result.messages) {
        const where = `${relative(root, result.filePath)}:${message.line ?? 0}:${message.column ?? 0}`;
        findings.push(`${where}: ${message.message} (${message.ruleId ?? "eslint"})`);
      }
    }
    return { files, findings, tool: "eslint" };
  },
  async "python-format"() {
    const workspace = ruff();
    const files = sources(python);
    const wrong = [];
    for (const file of files) {
      const text = read(file);
      try {
        if (workspace.format(text) !== text) wrong.push(file);
      } catch (error) {
        wrong.push(`${file}: ${String(error).split("\n")[0]}`);
      }
    }
    return { files, wrong, tool: "ruff" };
  },
  async "python-lint"() {
    const workspace = ruff();
    const files = sources(python);
    const findings = [];
    for (const file of files) {
      for (const finding of workspace.check(read(file))) {
        const { row, column } = finding.start_location;
        findings.push(`${file}:${row}:${column}: ${finding.message} (${finding.code ?? "syntax"})`);
      }
    }
    return { files, findings, tool: "ruff" };
  },
};

async function write(files) {
  const { format } = await prettier();
  const workspace = ruff();
  for (const file of files) {
    const text = read(file);
    let laidOut = text;
    if (isOf(javascript)(file)) laidOut = await format(text, { ...prettierOptions, filepath: file });
    else if (isOf(python)(file)) laidOut = workspace.format(text);
    if (laidOut !== text) {
      writeFileSync(join(root, file), laidOut);
      console.log(`laid out ${file}`);
    }
  }
}

async function main([command, ...rest]) {
  if (command === "write") {
    await write(rest.length ? rest.map((file) => relative(root, resolve(file))) : sources([...javascript, ...python]));
    return 0;
  }
  const check = command === "check" && checks[rest[0]];
  if (!check) {
    console.error(
      "usage: node tests/format/run.mjs check js-format|js-lint|python-format|python-lint\n" +
        "       node tests/format/run.mjs write [FILE...]"
    );
    return 2;
  }
  const { files, wrong = [], findings = [], tool } = await check();
  if (wrong.length) {
    console.log(
      `These files are not laid out as ${tool} lays them out; run dev/format.sh, or lay out one with` +
        ` node tests/format/run.mjs write FILE:`
    );
    wrong.forEach((file) => console.log(`  ${file}`));
    return 1;
  }
  if (findings.length) {
    console.log(
      `${tool} finds these in ${files.length} files; mend each by hand (dev/format.sh only lays out), then ` +
        `check again with node tests/format/run.mjs check ${rest[0]}:`
    );
    findings.forEach((finding) => console.log(`  ${finding}`));
    return 1;
  }
  console.log(`${files.length} files pass ${tool}.`);
  return 0;
}

process.exitCode = await main(process.argv.slice(2));
