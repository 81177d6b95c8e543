#!/usr/bin/env node
// Checks the report catalogue and hands it to the core. The single source is the data:
//   core/data/reports/templates.json  the document options shared by the single documents,
//                                     the value sets of the choice parameters, and every
//                                     report and document in registration order
//   --cpp <dir>  writes <dir>/src/report_catalogue_data.cpp (the checked data as one JSON
//                text the core reads once)
//   --ts <dir>   writes <dir>/reportValueSets.ts (each choice parameter's constant map of
//                member names to values, which the report's template tests)
// Registration order is the order of the report directories' index modules ("<id>/index.ts"),
// so a report whose id extends another's with a dash comes first; the data must be in it.
// Everything is checked before anything is written. Node only, no dependencies.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const data = JSON.parse(fs.readFileSync(path.resolve(here, '../../data/reports/templates.json'), 'utf8'));
const entities = JSON.parse(fs.readFileSync(path.resolve(here, '../../data/entities.json'), 'utf8'));
const parameters = JSON.parse(fs.readFileSync(path.resolve(here, '../../data/parameters.json'), 'utf8'));
const endpoints = new Set(entities.catalogue.map((e) => e.endpoint));
const settingKeys = new Set(parameters.settings.map((s) => s.key));

function fail(message) {
  console.error(`reports.mjs: ${message}`);
  process.exit(1);
}

const ID = /^[a-z0-9]+(-[a-z0-9]+)*$/;
const KEY = /^[a-z][A-Za-z0-9]*$/;
const isText = (v) => typeof v === 'string' && v.length > 0;

const options = new Map();
for (const [i, o] of data.documentOptions.entries()) {
  const where = `documentOptions[${i}]`;
  if (!KEY.test(o.key ?? '')) fail(`${where}: bad key`);
  if (options.has(o.key)) fail(`${where}: ${o.key} twice`);
  if (!isText(o.label)) fail(`${where}: no label`);
  if (typeof o.defaultValue !== 'boolean') fail(`${where}: a document option is a boolean`);
  if (o.defaultParameterName !== undefined && !settingKeys.has(o.defaultParameterName))
    fail(`${where}: ${o.defaultParameterName} is no company parameter`);
  options.set(o.key, o);
}

const valueSets = new Map();
for (const [i, v] of data.valueSets.entries()) {
  const where = `valueSets[${i}] ${v.name}`;
  if (!/^[A-Z][A-Z0-9_]*$/.test(v.name ?? '')) fail(`${where}: bad name`);
  if (valueSets.has(v.name)) fail(`${where}: twice`);
  if (!KEY.test(v.key ?? '') || !isText(v.label)) fail(`${where}: bad key or label`);
  if (!Array.isArray(v.members) || v.members.length === 0) fail(`${where}: no member`);
  const values = new Set();
  for (const m of v.members) {
    if (!/^[A-Z][A-Z0-9_]*$/.test(m.name ?? '') || !ID.test(m.value ?? '') || !isText(m.label)) fail(`${where}: bad member ${JSON.stringify(m)}`);
    if (values.has(m.value)) fail(`${where}: ${m.value} twice`);
    values.add(m.value);
  }
  if (!values.has(v.defaultValue)) fail(`${where}: the default ${v.defaultValue} is no member`);
  valueSets.set(v.name, { ...v, used: false });
}

const ids = new Set();
for (const [i, t] of data.templates.entries()) {
  const where = `templates[${i}] ${t.id}`;
  if (!ID.test(t.id ?? '')) fail(`${where}: bad id`);
  if (ids.has(t.id)) fail(`${where}: twice`);
  ids.add(t.id);
  if (t.kind !== 'entity' && t.kind !== 'selection') fail(`${where}: bad kind`);
  if (!isText(t.label) || !/^[A-Z][A-Za-z]*Template$/.test(t.component ?? '')) fail(`${where}: bad label or component`);
  if (!endpoints.has(t.entityType)) fail(`${where}: ${t.entityType} is no endpoint`);
  const keys = new Set();
  for (const p of t.parameters) {
    let key;
    if (p.option !== undefined) {
      if (t.kind !== 'entity') fail(`${where}: only documents take document options`);
      if (!options.has(p.option)) fail(`${where}: no document option ${p.option}`);
      key = p.option;
    } else if (p.valueSet !== undefined) {
      const set = valueSets.get(p.valueSet);
      if (!set) fail(`${where}: no value set ${p.valueSet}`);
      if (set.report !== t.id || set.key !== p.key) fail(`${where}: ${p.valueSet} belongs to ${set.report} ${set.key}`);
      set.used = true;
      key = p.key;
    } else {
      if (!KEY.test(p.key ?? '') || !isText(p.label)) fail(`${where}: bad parameter ${JSON.stringify(p)}`);
      if (p.type === 'date' && p.defaultValue !== null) fail(`${where}: a date parameter starts empty`);
      if (p.type === 'boolean' && typeof p.defaultValue !== 'boolean') fail(`${where}: a boolean starts on or off`);
      if (p.type !== 'date' && p.type !== 'boolean') fail(`${where}: bad type ${p.type}`);
      key = p.key;
    }
    if (keys.has(key)) fail(`${where}: parameter ${key} twice`);
    keys.add(key);
  }
}
for (const set of valueSets.values()) if (!set.used) fail(`value set ${set.name} belongs to no report`);

const order = data.templates.map((t) => `${t.id}/index.ts`);
const sorted = [...order].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
const misplaced = order.findIndex((k, i) => k !== sorted[i]);
if (misplaced >= 0) fail(`templates are not in registration order at ${order[misplaced]} (expected ${sorted[misplaced]})`);

function cppData() {
  const text = JSON.stringify(data);
  if (text.includes(')vorlane"')) fail('the data holds the raw string delimiter');
  // Raw string pieces of at most 16,000 bytes: compilers cap a single literal's length.
  const pieces = [];
  const bytes = Buffer.from(text, 'utf8');
  for (let start = 0; start < bytes.length;) {
    let end = Math.min(start + 16000, bytes.length);
    while (end < bytes.length && (bytes[end] & 0xc0) === 0x80) end--;
    pieces.push(bytes.subarray(start, end).toString('utf8'));
    start = end;
  }
  return [
    '// Generated by core/tools/gen/reports.mjs from core/data/reports/templates.json. Do not edit.',
    '#include <string_view>',
    '',
    'namespace vorlane::reports::internal {',
    'namespace {',
    'constexpr char kText[] =',
    ...pieces.map((p) => `    R"vorlane(${p})vorlane"`),
    '    ;',
    '}  // namespace',
    '',
    'std::string_view reportCatalogueDataText() { return {kText, sizeof(kText) - 1}; }',
    '',
    '}  // namespace vorlane::reports::internal',
    '',
  ].join('\n');
}

function write(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  if (fs.existsSync(file) && fs.readFileSync(file, 'utf8') === text) return;
  fs.writeFileSync(file, text);
}

function tsModule() {
  const out = ['// Generated by core/tools/gen/reports.mjs from core/data/reports/templates.json. Do not edit.', ''];
  for (const set of valueSets.values()) {
    out.push(`/** The values of ${set.report}'s parameter ${set.key}. */`);
    out.push(`export const ${set.name} = {`);
    for (const m of set.members) out.push(`  ${m.name}: ${JSON.stringify(m.value)},`);
    out.push('} as const;');
  }
  return out.join('\n') + '\n';
}

const args = process.argv.slice(2);
if (args.length === 0) fail('usage: reports.mjs [--cpp <dir>] [--ts <dir>]');
for (let i = 0; i < args.length; i += 2) {
  const dir = args[i + 1];
  if (!dir) fail(`${args[i]} needs a directory`);
  if (args[i] === '--cpp') write(path.join(dir, 'src/report_catalogue_data.cpp'), cppData());
  else if (args[i] === '--ts') write(path.join(dir, 'reportValueSets.ts'), tsModule());
  else fail(`unknown option ${args[i]}`);
}
