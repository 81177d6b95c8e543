#!/usr/bin/env node
// Embeds the label tables of core/data/labels/{fr,en,es}.json, the single source of the entity,
// field, enumeration and validation texts, in the core and in the page.
//   --cpp <dir>  writes <dir>/src/label_tables.cpp: one compact JSON text per language, parsed
//                by the core on first use
//   --ts <dir>   writes <dir>/labels.ts, every table of every language for the page's checks, and
//                <dir>/pageLabels.<language>.json, what the page's i18next loads: the entity
//                names, enumeration labels and validation messages (field labels are read from
//                the core, which holds them already, so the page's first load does not carry them)
// The tables are checked first (same keys in every language, every leaf a non-empty text), so a
// key added to one language only stops the build instead of shipping.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const dataDir = path.resolve(here, '../../data/labels');
const LANGUAGES = ['fr', 'en', 'es'];
const NAMESPACES = ['entities', 'enums', 'validation'];

function fail(message) {
  console.error(`labels.mjs: ${message}`);
  process.exit(1);
}

function isObject(v) {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

// Every leaf path of a table, with the leaves checked on the way.
function leafPaths(node, prefix, language, out) {
  for (const [key, value] of Object.entries(node)) {
    const where = prefix ? `${prefix}.${key}` : key;
    if (key === '' || key.includes('.') || key.includes(':')) fail(`${language}: bad key ${JSON.stringify(where)}`);
    if (isObject(value)) leafPaths(value, where, language, out);
    else if (typeof value !== 'string' || value === '') fail(`${language}: ${where} must be a non-empty text`);
    else out.push(where);
  }
  return out;
}

function load() {
  const tables = {};
  for (const language of LANGUAGES) {
    const table = JSON.parse(fs.readFileSync(path.join(dataDir, `${language}.json`), 'utf8'));
    const namespaces = Object.keys(table);
    if (namespaces.join() !== NAMESPACES.join()) fail(`${language}: namespaces must be ${NAMESPACES.join(', ')}`);
    tables[language] = table;
  }
  const reference = leafPaths(tables.fr, '', 'fr', []);
  const referenceSet = new Set(reference);
  for (const language of LANGUAGES.slice(1)) {
    const paths = leafPaths(tables[language], '', language, []);
    const set = new Set(paths);
    const missing = reference.filter((p) => !set.has(p));
    const extra = paths.filter((p) => !referenceSet.has(p));
    if (missing.length) fail(`${language} lacks ${missing.slice(0, 5).join(', ')}${missing.length > 5 ? ', ...' : ''}`);
    if (extra.length) fail(`${language} has keys French lacks: ${extra.slice(0, 5).join(', ')}`);
  }
  return tables;
}

function writeIfChanged(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  if (fs.existsSync(file) && fs.readFileSync(file, 'utf8') === text) return;
  fs.writeFileSync(file, text);
}

function writeCpp(tables, dir) {
  const delimiter = 'vlbl';
  const literals = LANGUAGES.map((language) => {
    const text = JSON.stringify(tables[language]);
    if (text.includes(`)${delimiter}"`)) fail(`${language}: a text holds the literal's delimiter`);
    return `constexpr char k_${language}[] = R"${delimiter}(${text})${delimiter}";`;
  });
  const cases = LANGUAGES.map(
    (language) => `  if (language == "${language}") return {k_${language}, sizeof k_${language} - 1};`,
  );
  writeIfChanged(
    path.join(dir, 'src/label_tables.cpp'),
    `// Generated from core/data/labels/*.json by core/tools/gen/labels.mjs; do not edit.
#include "vorlane/labels/tables.hpp"

namespace vorlane::labels {
namespace {

${literals.join('\n')}

}  // namespace

std::string_view embeddedLabelTable(std::string_view language) {
${cases.join('\n')}
  return {};
}

}  // namespace vorlane::labels
`,
  );
}

function writeTs(tables, dir) {
  const entries = LANGUAGES.map((language) => `  ${language}: ${JSON.stringify(tables[language])},`);
  writeIfChanged(
    path.join(dir, 'labels.ts'),
    `// Generated from core/data/labels/*.json by core/tools/gen/labels.mjs; do not edit.

export type LabelLanguage = ${LANGUAGES.map((l) => JSON.stringify(l)).join(' | ')};

/** A tree of keys whose leaves are texts. */
export interface LabelTree {
  [key: string]: string | LabelTree;
}

/** One language's tables: entity and field labels, enumeration labels, validation messages. */
export interface LabelNamespaces {
  entities: Record<string, Record<string, string>>;
  enums: Record<string, Record<string, string>>;
  validation: LabelTree;
}

export const LABEL_LANGUAGES: readonly LabelLanguage[] = ${JSON.stringify(LANGUAGES)};

/** The label tables per language, the same texts the core embeds. */
export const LABEL_TABLES: Readonly<Record<LabelLanguage, LabelNamespaces>> = {
${entries.join('\n')}
};
`,
  );
}

// The entity names without their field labels, with the other namespaces whole.
function pageTable(table) {
  const entities = {};
  for (const [entity, labels] of Object.entries(table.entities)) if (typeof labels._label === 'string') entities[entity] = { _label: labels._label };
  return { ...table, entities };
}

function writePageTables(tables, dir) {
  for (const language of LANGUAGES) writeIfChanged(path.join(dir, `pageLabels.${language}.json`), `${JSON.stringify(pageTable(tables[language]))}\n`);
}

const args = process.argv.slice(2);
const tables = load();
let wrote = false;
for (let i = 0; i < args.length; i += 2) {
  const dir = args[i + 1];
  if (!dir) fail(`${args[i]} needs a directory`);
  if (args[i] === '--cpp') writeCpp(tables, dir);
  else if (args[i] === '--ts') {
    writeTs(tables, dir);
    writePageTables(tables, dir);
  }
  else fail(`unknown option ${args[i]}`);
  wrote = true;
}
if (!wrote) fail('usage: labels.mjs [--cpp <dir>] [--ts <dir>]');
