#!/usr/bin/env node
// Embeds the lock reason texts of core/data/labels/access.{fr,en,es}.json (the i18n namespace
// "access": "NOT_LOADED_HERE" and the "locks" tree) in the core and in the page.
//   --cpp <dir>  writes <dir>/src/access_tables.cpp: one compact JSON text per language
//   --ts <dir>   writes <dir>/access.ts: the same tables as the page's i18next resources
// The tables are checked first (same keys in every language, every leaf a non-empty text).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const dataDir = path.resolve(here, '../../data/labels');
const LANGUAGES = ['fr', 'en', 'es'];

function fail(message) {
  console.error(`access.mjs: ${message}`);
  process.exit(1);
}

function isObject(v) {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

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
    tables[language] = JSON.parse(fs.readFileSync(path.join(dataDir, `access.${language}.json`), 'utf8'));
  }
  const reference = leafPaths(tables.fr, '', 'fr', []);
  const referenceSet = new Set(reference);
  for (const language of LANGUAGES.slice(1)) {
    const paths = leafPaths(tables[language], '', language, []);
    const set = new Set(paths);
    const missing = reference.filter((p) => !set.has(p));
    const extra = paths.filter((p) => !referenceSet.has(p));
    if (missing.length) fail(`${language} lacks ${missing.slice(0, 5).join(', ')}`);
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
  const delimiter = 'vacc';
  const literals = LANGUAGES.map((language) => {
    const text = JSON.stringify(tables[language]);
    if (text.includes(`)${delimiter}"`)) fail(`${language}: a text holds the literal's delimiter`);
    return `constexpr char k_${language}[] = R"${delimiter}(${text})${delimiter}";`;
  });
  const cases = LANGUAGES.map(
    (language) => `  if (language == "${language}") return {k_${language}, sizeof k_${language} - 1};`,
  );
  writeIfChanged(
    path.join(dir, 'src/access_tables.cpp'),
    `// Generated from core/data/labels/access.*.json by core/tools/gen/access.mjs; do not edit.
#include "vorlane/locks/messages.hpp"

namespace vorlane::locks {
namespace {

${literals.join('\n')}

}  // namespace

std::string_view embeddedAccessTable(std::string_view language) {
${cases.join('\n')}
  return {};
}

}  // namespace vorlane::locks
`,
  );
}

function writeTs(tables, dir) {
  const entries = LANGUAGES.map((language) => `  ${language}: ${JSON.stringify(tables[language])},`);
  writeIfChanged(
    path.join(dir, 'access.ts'),
    `// Generated from core/data/labels/access.*.json by core/tools/gen/access.mjs; do not edit.

/** A tree of keys whose leaves are texts. */
export interface AccessTree {
  [key: string]: string | AccessTree;
}

/** The lock reason texts per language (i18n namespace "access"), in the order French, English, Spanish. */
export const ACCESS_MESSAGES: Readonly<Record<'fr' | 'en' | 'es', AccessTree>> = {
${entries.join('\n')}
};
`,
  );
}

const args = process.argv.slice(2);
const tables = load();
let wrote = false;
for (let i = 0; i < args.length; i += 2) {
  const dir = args[i + 1];
  if (!dir) fail(`${args[i]} needs a directory`);
  if (args[i] === '--cpp') writeCpp(tables, dir);
  else if (args[i] === '--ts') writeTs(tables, dir);
  else fail(`unknown option ${args[i]}`);
  wrote = true;
}
if (!wrote) fail('usage: access.mjs [--cpp <dir>] [--ts <dir>]');
