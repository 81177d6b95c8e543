#!/usr/bin/env node
// Checks the filter catalogues and the default list configurations and hands them to the
// core. The single source is the data:
//   core/data/catalogues/filters/*.json   per entity: its filter specifications in offering
//                                         order, the conversions that replace the conversion
//                                         by type, and the constants other modules read
//   core/data/catalogues/defaults/*.json  per listable entity: the default view's columns,
//                                         the filters offered by default and the factory
//                                         filter values
//   --cpp <dir>  writes <dir>/src/filter_catalogue_data.cpp (the checked data as one JSON
//                text the core reads once) and
//                <dir>/include/vorlane/catalogues/filter_catalogue_constants.hpp (counts)
//   --ts <dir>   writes <dir>/filterCatalogues.ts (catalogue names, the filter keys of each,
//                the configured entities, the constants the page's modules use)
// Everything is checked before anything is written: a mistyped key, operator, store or
// condition stops the build instead of shipping. Node only, no dependencies.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const dataDir = path.resolve(here, '../../data/catalogues');
const entities = JSON.parse(fs.readFileSync(path.resolve(here, '../../data/entities.json'), 'utf8'));
const endpoints = new Set(entities.catalogue.map((e) => e.endpoint));

function fail(message) {
  console.error(`filter_catalogues.mjs: ${message}`);
  process.exit(1);
}

function readDir(sub) {
  const dir = path.join(dataDir, sub);
  return fs
    .readdirSync(dir)
    .filter((f) => f.endsWith('.json'))
    .sort()
    .map((f) => {
      try {
        return { file: `${sub}/${f}`, data: JSON.parse(fs.readFileSync(path.join(dir, f), 'utf8')) };
      } catch (error) {
        fail(`${sub}/${f}: ${error.message}`);
      }
    });
}

const TYPES = ['predefined', 'text', 'date', 'boolean', 'number', 'select', 'multiselect'];
const OPERATORS = ['=', '>', '<', '>=', '<=', '!=', 'Contains', 'StartWith', 'Like', 'Period', 'IsNull'];
const COMPARISONS = ['=', '>', '<', '>=', '<=', '!='];
const DAYS = ['today', 'tomorrow', 'weekStart', 'nextWeekStart', 'monthStart', 'nextMonthStart'];
const SPEC_MEMBERS = ['key', 'type', 'fieldName', 'label', 'labelKey', 'labelFr', 'entity', 'storeName', 'options',
  'optionsSource', 'operators', 'defaultOperator', 'visible', 'suggestions', 'placeholder', 'isLocalFilter'];
const OPTION_MEMBERS = ['value', 'label', 'labelKey', 'labelFr', 'icon', 'conditions'];
const COMPOSITES = ['name', 'address', 'phone', 'payingClient'];
const FIELD_PATH = /^[A-Za-z][A-Za-z0-9]*(\.[A-Za-z][A-Za-z0-9]*)*$/;

const isScalar = (v) => v === null || ['string', 'number', 'boolean'].includes(typeof v);
const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

// A value of a condition: a JSON scalar, the filter's own text, or a day relative to the
// today the page gives.
function checkOperand(v, where, inText) {
  if (isScalar(v)) return;
  if (isObject(v) && v.input === true && Object.keys(v).length === 1) {
    if (!inText) fail(`${where}: the filter's text is only an operand of text conversions`);
    return;
  }
  if (isObject(v) && DAYS.includes(v.day) && Object.keys(v).length === 1) return;
  fail(`${where}: bad operand ${JSON.stringify(v)}`);
}

function checkConditions(list, where, inText) {
  if (!Array.isArray(list)) fail(`${where}: conditions must be a list`);
  list.forEach((c, i) => checkCondition(c, `${where}[${i}]`, inText));
}

function checkCondition(c, where, inText) {
  if (!isObject(c)) fail(`${where}: a condition is an object`);
  if ('any' in c || 'all' in c) {
    if (Object.keys(c).length !== 1) fail(`${where}: a group holds its list alone`);
    const list = c.any ?? c.all;
    if (!Array.isArray(list) || list.length === 0) fail(`${where}: an empty group`);
    return checkConditions(list, where, inText);
  }
  if (typeof c.field !== 'string' || !FIELD_PATH.test(c.field)) fail(`${where}: bad field ${c.field}`);
  const forms = ['eq', 'like', 'not', 'op', 'empty', 'set', 'inCachedIds'].filter((f) => f in c);
  if (forms.length !== 1) fail(`${where}: one of eq, like, not, op, empty, set, inCachedIds`);
  const form = forms[0];
  const allowed = { eq: ['eq'], like: ['like'], not: ['not'], op: ['op', 'value'], empty: ['empty'], set: ['set'],
    inCachedIds: ['inCachedIds', 'whenNone'] }[form];
  for (const k of Object.keys(c)) if (k !== 'field' && !allowed.includes(k)) fail(`${where}: unknown member ${k}`);
  if (form === 'op') {
    if (!COMPARISONS.includes(c.op) || c.op === '=') fail(`${where}: bad comparison ${c.op}`);
    checkOperand(c.value, where, inText);
  } else if (form === 'empty' || form === 'set') {
    if (c[form] !== true) fail(`${where}: ${form} is written true`);
  } else if (form === 'inCachedIds') {
    const q = c.inCachedIds;
    if (!isObject(q) || !endpoints.has(q.store) || !isObject(q.where)) fail(`${where}: inCachedIds needs a store and a where`);
    for (const v of Object.values(q.where)) if (!isScalar(v)) fail(`${where}: where values are scalars`);
    checkConditions(c.whenNone ?? [], `${where}.whenNone`, inText);
  } else {
    checkOperand(c[form], where, inText);
  }
}

// A composite's suggestions: grouped queries of one field each (name, phone), or one query
// over several fields of one store (address, paying client); `log` is what a failure logs.
function checkComposite(g, where) {
  if (!COMPOSITES.includes(g.composite)) fail(`${where}: unknown composite ${g.composite}`);
  if (typeof g.log !== 'string' || !g.log.endsWith(':')) fail(`${where}: the failure message ends with ":"`);
  const grouped = g.composite === 'name' || g.composite === 'phone';
  const members = grouped ? ['composite', 'queries', 'log'] : ['composite', 'store', 'fields', 'log'];
  for (const k of Object.keys(g)) if (!members.includes(k)) fail(`${where}: unknown member ${k} of the suggestions`);
  if (grouped) {
    if (!Array.isArray(g.queries) || g.queries.length === 0) fail(`${where}: no suggestion query`);
    for (const q of g.queries)
      if (!endpoints.has(q.store) || !FIELD_PATH.test(q.field ?? '') || q.field.includes('.')) fail(`${where}: bad suggestion query`);
  } else {
    if (!endpoints.has(g.store)) fail(`${where}: no store ${g.store}`);
    if (!Array.isArray(g.fields) || g.fields.length === 0 || g.fields.some((f) => !FIELD_PATH.test(f))) fail(`${where}: bad fields`);
  }
}

function checkSpec(s, where) {
  if (!isObject(s)) fail(`${where}: a spec is an object`);
  for (const k of Object.keys(s)) if (!SPEC_MEMBERS.includes(k)) fail(`${where}: unknown member ${k}`);
  if (typeof s.key !== 'string' || !/^[A-Za-z_][A-Za-z0-9_]*$/.test(s.key)) fail(`${where}: bad key`);
  if (!TYPES.includes(s.type)) fail(`${where}: unknown type ${s.type}`);
  if (s.fieldName !== undefined && !FIELD_PATH.test(s.fieldName)) fail(`${where}: bad field ${s.fieldName}`);
  if (s.type === 'predefined' && s.fieldName !== undefined) fail(`${where}: a predefined filter has no field`);
  if (s.storeName !== undefined && !endpoints.has(s.storeName)) fail(`${where}: no store ${s.storeName}`);
  if (s.storeName !== undefined && !['select', 'multiselect'].includes(s.type)) fail(`${where}: a store gives choices of selects only`);
  if (s.operators !== undefined) {
    if (!['number', 'date', 'text'].includes(s.type)) fail(`${where}: operators belong to number, date and text filters`);
    for (const op of s.operators) if (!OPERATORS.includes(op)) fail(`${where}: unknown operator ${op}`);
  }
  if (s.defaultOperator !== undefined && !(s.operators ?? []).includes(s.defaultOperator))
    fail(`${where}: the default operator is not offered`);
  if (s.visible !== undefined && s.visible !== false) fail(`${where}: visible is written only as false`);
  if (s.suggestions !== undefined) {
    const g = s.suggestions;
    if (s.type !== 'text') fail(`${where}: suggestions go with text filters`);
    if (!isObject(g)) fail(`${where}: suggestions are {store} or {composite, ...}`);
    if ('composite' in g) checkComposite(g, where);
    else if (Object.keys(g).length !== 1 || !endpoints.has(g.store)) fail(`${where}: suggestions from no store`);
  }
  if (s.optionsSource !== undefined && s.optionsSource !== 'accountingSoftware') fail(`${where}: unknown options source`);
  if (s.options !== undefined) {
    if (!['select', 'multiselect', 'predefined'].includes(s.type)) fail(`${where}: options belong to selects`);
    const seen = new Set();
    s.options.forEach((o, i) => {
      const at = `${where}.options[${i}]`;
      for (const k of Object.keys(o)) if (!OPTION_MEMBERS.includes(k)) fail(`${at}: unknown member ${k}`);
      if (!['string', 'number'].includes(typeof o.value)) fail(`${at}: an option value is a text or a number`);
      if (seen.has(o.value)) fail(`${at}: value given twice`);
      seen.add(o.value);
      if (o.label === undefined && o.labelKey === undefined) fail(`${at}: no label`);
      if (o.conditions !== undefined) checkConditions(o.conditions, at, false);
    });
  }
  if (s.type === 'predefined' && !(s.options ?? []).length) fail(`${where}: a predefined filter without options`);
}

function checkConversion(conversion, spec, where) {
  if (!isObject(conversion)) fail(`${where}: a conversion is an object`);
  const kinds = {
    options: ['kind', 'valueType', 'group', 'unknown'],
    boolean: ['kind', 'true', 'false', 'other'],
    text: ['kind', 'trim', 'conditions', 'separator', 'separated'],
  };
  const members = kinds[conversion.kind];
  if (!members) fail(`${where}: unknown kind ${conversion.kind}`);
  for (const k of Object.keys(conversion)) if (!members.includes(k)) fail(`${where}: unknown member ${k}`);
  if (conversion.kind === 'options') {
    if (!['text', 'number'].includes(conversion.valueType)) fail(`${where}: valueType is text or number`);
    if (conversion.group !== undefined && conversion.group !== 'all') fail(`${where}: group is "all" or left out`);
    if (conversion.unknown !== undefined && conversion.unknown !== 'byType') fail(`${where}: unknown is "byType" or left out`);
    for (const o of spec.options ?? []) {
      if (typeof o.value !== (conversion.valueType === 'text' ? 'string' : 'number')) fail(`${where}: option ${o.value} is not a ${conversion.valueType}`);
      if (!Array.isArray(o.conditions) || o.conditions.length === 0) fail(`${where}: option ${o.value} has no conditions`);
    }
  } else if (conversion.kind === 'boolean') {
    for (const branch of ['true', 'false', 'other'])
      if (branch in conversion) checkConditions(conversion[branch], `${where}.${branch}`, false);
  } else {
    if (typeof conversion.trim !== 'boolean') fail(`${where}: trim is true or false`);
    checkConditions(conversion.conditions, `${where}.conditions`, true);
    if ((conversion.separator === undefined) !== (conversion.separated === undefined))
      fail(`${where}: separator and separated go together`);
    if (conversion.separator !== undefined) checkConditions(conversion.separated, `${where}.separated`, true);
  }
}

// ---------------------------------------------------------------------------------------

const catalogues = [];
const byEntity = new Map();
for (const { file, data } of readDir('filters')) {
  if (!isObject(data) || !Array.isArray(data.catalogues)) fail(`${file}: catalogues is missing`);
  for (const cat of data.catalogues) {
    const where = `${file}: ${cat.entity}`;
    for (const k of Object.keys(cat)) if (!['entity', 'constants', 'specs', 'conversions'].includes(k)) fail(`${where}: unknown member ${k}`);
    if (!endpoints.has(cat.entity)) fail(`${where}: no endpoint of that name`);
    if (byEntity.has(cat.entity)) fail(`${where}: also in ${byEntity.get(cat.entity).file}`);
    if (!Array.isArray(cat.specs)) fail(`${where}: specs is missing`);
    const keys = new Map();
    cat.specs.forEach((s, i) => {
      checkSpec(s, `${where}.specs[${i}]`);
      if (keys.has(s.key)) fail(`${where}: key ${s.key} given twice`);
      keys.set(s.key, s);
    });
    if (cat.conversions !== undefined) {
      if (!isObject(cat.conversions)) fail(`${where}: conversions is a map`);
      for (const [key, conversion] of Object.entries(cat.conversions)) {
        if (!keys.has(key)) fail(`${where}: conversion of ${key}, which is no spec`);
        checkConversion(conversion, keys.get(key), `${where}.conversions.${key}`);
      }
    }
    for (const s of cat.specs)
      if (s.type === 'predefined' && !cat.conversions?.[s.key]) fail(`${where}: predefined filter ${s.key} has no conversion`);
    for (const [name, value] of Object.entries(cat.constants ?? {}))
      if (!/^[A-Z][A-Z0-9_]*$/.test(name) || !isScalar(value)) fail(`${where}: bad constant ${name}`);
    byEntity.set(cat.entity, { file });
    catalogues.push({ ...cat, group: path.basename(file, '.json') });
  }
}

const configurations = [];
const configured = new Set();
for (const { file, data } of readDir('defaults')) {
  if (!isObject(data) || !Array.isArray(data.configurations)) fail(`${file}: configurations is missing`);
  for (const cfg of data.configurations) {
    const where = `${file}: ${cfg.entity}`;
    for (const k of Object.keys(cfg))
      if (!['entity', 'defaultView', 'defaultFilters', 'defaultFilterValues'].includes(k)) fail(`${where}: unknown member ${k}`);
    if (!endpoints.has(cfg.entity)) fail(`${where}: no endpoint of that name`);
    if (configured.has(cfg.entity)) fail(`${where}: configured twice`);
    configured.add(cfg.entity);
    const columns = cfg.defaultView?.columns;
    if (!Array.isArray(columns) || columns.some((c) => typeof c !== 'string' || !FIELD_PATH.test(c)))
      fail(`${where}: defaultView.columns must be a list of column keys`);
    if (new Set(columns).size !== columns.length) fail(`${where}: a column given twice`);
    if (cfg.defaultFilters !== undefined && (!Array.isArray(cfg.defaultFilters) || cfg.defaultFilters.some((k) => typeof k !== 'string')))
      fail(`${where}: defaultFilters must be a list of keys`);
    // Keys the entity's catalogue lacks are left out when the list opens, but a key that
    // names no spec of an existing catalogue is a typing slip.
    const cat = catalogues.find((c) => c.entity === cfg.entity);
    if (cat)
      for (const k of cfg.defaultFilters ?? [])
        if (!cat.specs.some((s) => s.key === k)) fail(`${where}: default filter ${k} is no spec of the catalogue`);
    for (const entry of cfg.defaultFilterValues ?? []) {
      if (!isObject(entry) || typeof entry.key !== 'string' || !('value' in entry)) fail(`${where}: a factory value is {key, value}`);
      const spec = cat?.specs.find((s) => s.key === entry.key);
      if (!spec) fail(`${where}: factory value of ${entry.key}, which is no spec`);
      if (spec.options && !spec.options.some((o) => o.value === entry.value)) fail(`${where}: ${entry.value} is no option of ${entry.key}`);
    }
    configurations.push(cfg);
  }
}

const specCount = catalogues.reduce((n, c) => n + c.specs.length, 0);

// ---------------------------------------------------------------------------------------

function cppData() {
  const text = JSON.stringify({ catalogues, configurations });
  // Raw string pieces of at most 16,000 bytes: compilers cap a single literal's length.
  const pieces = [];
  const bytes = Buffer.from(text, 'utf8');
  for (let start = 0; start < bytes.length;) {
    let end = Math.min(start + 16000, bytes.length);
    while (end < bytes.length && (bytes[end] & 0xc0) === 0x80) end--;  // never split a character
    pieces.push(bytes.subarray(start, end).toString('utf8'));
    start = end;
  }
  if (text.includes(')vorlane"')) fail('the data holds the raw string delimiter');
  const out = [];
  out.push('// Generated by core/tools/gen/filter_catalogues.mjs from core/data/catalogues/filters/ and');
  out.push('// core/data/catalogues/defaults/. Do not edit.');
  out.push('#include <string_view>');
  out.push('');
  out.push('namespace vorlane::catalogues::internal {');
  out.push('namespace {');
  out.push(`constexpr char kText[] =`);
  for (const piece of pieces) out.push(`    R"vorlane(${piece})vorlane"`);
  out.push('    ;');
  out.push('}  // namespace');
  out.push('');
  out.push('std::string_view filterCatalogueDataText() { return {kText, sizeof(kText) - 1}; }');
  out.push('');
  out.push('}  // namespace vorlane::catalogues::internal');
  return out.join('\n') + '\n';
}

function cppConstants() {
  return [
    '// Generated by core/tools/gen/filter_catalogues.mjs. Do not edit.',
    '#pragma once',
    '',
    'namespace vorlane::catalogues {',
    '',
    `inline constexpr int kFilterCatalogueCount = ${catalogues.length};`,
    `inline constexpr int kFilterSpecCount = ${specCount};`,
    `inline constexpr int kDefaultConfigurationCount = ${configurations.length};`,
    '',
    '}  // namespace vorlane::catalogues',
    '',
  ].join('\n');
}

function write(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  if (fs.existsSync(file) && fs.readFileSync(file, 'utf8') === text) return;
  fs.writeFileSync(file, text);
}

// ---------------------------------------------------------------------------------------
// TypeScript: the names, keys and constants the page refers to; the catalogues themselves
// are read from the core (loadFilterCatalog and the operations beside it).

const pascal = (s) => s[0].toUpperCase() + s.slice(1);
const union = (items) => (items.length ? items.map((x) => `'${x}'`).join(' | ') : 'never');

function tsModule() {
  const out = [];
  out.push('// Generated by core/tools/gen/filter_catalogues.mjs from core/data/catalogues/filters/ and');
  out.push('// core/data/catalogues/defaults/. Do not edit.');
  out.push('');
  out.push(`/** The ${catalogues.length} filter catalogue names (each entity's endpoint), in data order. */`);
  out.push('export const FILTER_CATALOGUE_NAMES = [');
  for (const cat of catalogues) out.push(`  '${cat.entity}',`);
  out.push('] as const;');
  out.push('export type FilterCatalogueName = (typeof FILTER_CATALOGUE_NAMES)[number];');
  out.push('');
  for (const cat of catalogues)
    out.push(`export type ${pascal(cat.entity)}FilterKey = ${union(cat.specs.map((s) => s.key))};`);
  out.push('');
  out.push('/** The filter keys of each catalogue. */');
  out.push('export interface FilterCatalogueKeys {');
  for (const cat of catalogues) out.push(`  ${cat.entity}: ${pascal(cat.entity)}FilterKey;`);
  out.push('}');
  out.push('');
  out.push(`/** The ${configurations.length} entities with a default list configuration, in data order. */`);
  out.push('export const DEFAULT_CONFIGURATION_NAMES = [');
  for (const cfg of configurations) out.push(`  '${cfg.entity}',`);
  out.push('] as const;');
  out.push('');
  for (const cat of catalogues)
    for (const [name, value] of Object.entries(cat.constants ?? {}))
      out.push(`export const ${name} = ${JSON.stringify(value)};`);
  out.push('');
  out.push("export type FilterType = 'predefined' | 'text' | 'date' | 'boolean' | 'number' | 'select' | 'multiselect';");
  out.push(`export type FilterOperator = ${union(OPERATORS)};`);
  return out.join('\n') + '\n';
}

const args = process.argv.slice(2);
if (args.length === 0) fail('usage: filter_catalogues.mjs [--cpp <dir>] [--ts <dir>]');
for (let i = 0; i < args.length; i += 2) {
  const dir = args[i + 1];
  if (!dir) fail(`${args[i]} needs a directory`);
  if (args[i] === '--cpp') {
    write(path.join(dir, 'src/filter_catalogue_data.cpp'), cppData());
    write(path.join(dir, 'include/vorlane/catalogues/filter_catalogue_constants.hpp'), cppConstants());
  } else if (args[i] === '--ts') {
    write(path.join(dir, 'filterCatalogues.ts'), tsModule());
  } else {
    fail(`unknown option ${args[i]}`);
  }
}
