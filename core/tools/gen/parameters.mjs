#!/usr/bin/env node
// Generates the company parameter catalogue's code from core/data/parameters.json, the single
// source of the 383 settings, their kinds, defaults and labels, and of the page-only labels.
//   --cpp <dir>  writes <dir>/include/vorlane/params/parameter_keys.hpp (one constant per key)
//                and <dir>/src/parameter_table.cpp (the catalogue as static tables)
//   --ts <dir>   writes <dir>/parameters.ts for the page
// The data is checked first, so a mistyped entry stops the build instead of shipping.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const dataFile = path.resolve(here, '../../data/parameters.json');

const KINDS = {
  boolean: 'Boolean',
  number: 'Number',
  text: 'Text',
  code: 'Code',
  id: 'Id',
  date: 'Date',
  time: 'Time',
  filePath: 'FilePath',
  folderPath: 'FolderPath',
  formattedText: 'FormattedText',
  labelPattern: 'LabelPattern',
  stored: 'Stored',
};
const UNITS = ['percent', 'euros', 'days'];
const MEMBERS = ['key', 'kind', 'unit', 'min', 'options', 'entity', 'masked', 'default', 'label'];

function fail(message) {
  console.error(`parameters.mjs: ${message}`);
  process.exit(1);
}

function load() {
  const data = JSON.parse(fs.readFileSync(dataFile, 'utf8'));
  const seen = new Set();
  for (const s of data.settings) {
    const where = `setting ${JSON.stringify(s.key)}`;
    for (const m of Object.keys(s)) if (!MEMBERS.includes(m)) fail(`${where}: unknown member ${m}`);
    if (typeof s.key !== 'string' || !/^[A-Za-z][A-Za-z0-9]*$/.test(s.key)) fail(`${where}: bad key`);
    if (seen.has(s.key)) fail(`${where}: duplicate key`);
    seen.add(s.key);
    if (!(s.kind in KINDS)) fail(`${where}: unknown kind ${s.kind}`);
    if (typeof s.label !== 'string' || s.label === '') fail(`${where}: missing label`);
    if (s.unit !== undefined && (s.kind !== 'number' || !UNITS.includes(s.unit))) fail(`${where}: bad unit`);
    if (s.min !== undefined && (s.kind !== 'number' || typeof s.min !== 'number')) fail(`${where}: bad min`);
    if (s.masked !== undefined && (s.kind !== 'text' || s.masked !== true)) fail(`${where}: bad masked`);
    if ((s.kind === 'id') !== (typeof s.entity === 'string')) fail(`${where}: entity goes with kind id`);
    if (s.kind === 'code') {
      if (!Array.isArray(s.options) || s.options.length === 0 || s.options.some((o) => typeof o !== 'string'))
        fail(`${where}: a code needs its options`);
    } else if (s.options !== undefined) fail(`${where}: options go with kind code`);
    if (s.default !== undefined) {
      const expected = { boolean: 'boolean', number: 'number' }[s.kind] ?? 'string';
      if (typeof s.default !== expected) fail(`${where}: default must be a ${expected}`);
      if (s.kind === 'code' && s.default !== '' && !s.options.includes(s.default))
        fail(`${where}: default is not one of the options`);
    }
  }
  if (data.settings.length !== 383) fail(`expected 383 settings, found ${data.settings.length}`);
  const names = new Set();
  for (const p of data.pageLabels) {
    if (typeof p.name !== 'string' || typeof p.label !== 'string') fail(`bad page label ${JSON.stringify(p)}`);
    if (seen.has(p.name) || names.has(p.name)) fail(`page label ${p.name} repeats a name`);
    names.add(p.name);
  }
  if (!data.specific || !seen.has(data.specific.key) || typeof data.specific.customer !== 'string')
    fail('the specific switch needs a known key and a customer code');
  return data;
}

// A C++ string literal of a UTF-8 text (the bytes pass through; only what C++ needs escaped).
function cppString(text) {
  return '"' + text.replace(/\\/g, '\\\\').replace(/"/g, '\\"') + '"';
}

function writeIfChanged(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  if (fs.existsSync(file) && fs.readFileSync(file, 'utf8') === text) return;
  fs.writeFileSync(file, text);
}

function writeCpp(data, dir) {
  const banner = '// Generated from core/data/parameters.json by core/tools/gen/parameters.mjs; do not edit.\n';
  const keys = data.settings
    .map((s) => `inline constexpr std::string_view ${s.key} = ${cppString(s.key)};`)
    .join('\n');
  writeIfChanged(
    path.join(dir, 'include/vorlane/params/parameter_keys.hpp'),
    `${banner}// One constant per company setting, equal to its name: a misspelt key does not compile.
#pragma once

#include <string_view>

namespace vorlane::params::PARAMETER_KEYS {

${keys}

}  // namespace vorlane::params::PARAMETER_KEYS
`,
  );

  const optionArrays = [];
  const rows = data.settings.map((s, i) => {
    let options = '{}';
    if (s.kind === 'code') {
      optionArrays.push(
        `constexpr std::string_view kOptions${i}[] = {${s.options.map(cppString).join(', ')}};`,
      );
      options = `kOptions${i}`;
    }
    const min = s.min === undefined ? 'false, 0' : `true, ${s.min}`;
    const dflt = s.default === undefined ? '""' : cppString(JSON.stringify(s.default));
    return `    {${cppString(s.key)}, ParameterKind::${KINDS[s.kind]}, ${cppString(s.unit ?? '')}, ${min}, ${options}, ` +
      `${cppString(s.entity ?? '')}, ${s.masked ? 'true' : 'false'}, ${dflt}, ${cppString(s.label)}},`;
  });
  const pages = data.pageLabels.map((p) => `    {${cppString(p.name)}, ${cppString(p.label)}},`);
  writeIfChanged(
    path.join(dir, 'src/parameter_table.cpp'),
    `${banner}#include "vorlane/params/catalogue.hpp"

namespace vorlane::params {
namespace {

${optionArrays.join('\n')}

constexpr ParameterInfo kSettings[] = {
${rows.join('\n')}
};

constexpr PageLabel kPageLabels[] = {
${pages.join('\n')}
};

}  // namespace

std::span<const ParameterInfo> parameterCatalogue() { return kSettings; }
std::span<const PageLabel> pageOnlyParameterLabels() { return kPageLabels; }
std::string_view specificParameterKey() { return ${cppString(data.specific.key)}; }
std::string_view specificCustomerCode() { return ${cppString(data.specific.customer)}; }

}  // namespace vorlane::params
`,
  );
}

function writeTs(data, dir) {
  const keys = data.settings.map((s) => `  ${s.key}: ${JSON.stringify(s.key)},`).join('\n');
  const settings = data.settings.map((s) => `  ${JSON.stringify(s)},`).join('\n');
  const pages = data.pageLabels.map((p) => `  ${p.name}: ${JSON.stringify(p.label)},`).join('\n');
  writeIfChanged(
    path.join(dir, 'parameters.ts'),
    `// Generated from core/data/parameters.json by core/tools/gen/parameters.mjs; do not edit.

/** The company settings the client knows, each equal to its name, in catalogue order. */
export const PARAMETER_KEYS = {
${keys}
} as const;

export type ParameterKey = keyof typeof PARAMETER_KEYS;

export type ParameterKind = ${Object.keys(KINDS).map((k) => JSON.stringify(k)).join(' | ')};

export interface ParameterSetting {
  key: ParameterKey;
  kind: ParameterKind;
  unit?: ${UNITS.map((u) => JSON.stringify(u)).join(' | ')};
  min?: number;
  options?: readonly string[];
  entity?: string;
  masked?: boolean;
  default?: boolean | number | string;
  label: string;
}

/** Every setting with its kind, unit, bounds, code options, default when absent and French label. */
export const PARAMETER_SETTINGS: readonly ParameterSetting[] = [
${settings}
];

/** French labels of the parameter page's entries that are not stored settings. */
export const PAGE_ONLY_PARAMETER_LABELS: Readonly<Record<string, string>> = {
${pages}
};

/** The setting that names a customer with behaviour of its own, and that customer's code. */
export const SPECIFIC_PARAMETER_KEY: ParameterKey = ${JSON.stringify(data.specific.key)};
export const SPECIFIC_CUSTOMER_CODE = ${JSON.stringify(data.specific.customer)};
`,
  );
}

const args = process.argv.slice(2);
const data = load();
let wrote = false;
for (let i = 0; i < args.length; i += 2) {
  const dir = args[i + 1];
  if (!dir) fail(`${args[i]} needs a directory`);
  if (args[i] === '--cpp') writeCpp(data, dir);
  else if (args[i] === '--ts') writeTs(data, dir);
  else fail(`unknown option ${args[i]}`);
  wrote = true;
}
if (!wrote) fail('usage: parameters.mjs [--cpp <dir>] [--ts <dir>]');
