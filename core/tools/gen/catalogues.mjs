#!/usr/bin/env node
// Generates the column catalogues' code from core/data/catalogues/, the one source of the
// 110 catalogues (one file per group of entities), of the closed lists of behaviour their
// columns name (behaviours.json) and of the format both follow (catalogue.schema.json):
//   --cpp <dir>  writes <dir>/src/catalogue_tables.cpp (the catalogues as static tables) and
//                <dir>/include/vorlane/catalogues/catalogue_constants.hpp (counts, the
//                relational-column records)
//   --ts <dir>   writes <dir>/catalogues.ts (catalogue names, the key types of each
//                catalogue, the behaviour names, the relational-column records)
//   --data <dir> reads the catalogues from another folder (tests of the checks)
// Every file is checked against the schema, then against the entity tables, before
// anything is written: a mistyped column stops the build instead of shipping.
// Node only, no dependencies.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const dataOption = args.indexOf('--data');
const dataDir = dataOption >= 0 && args[dataOption + 1]
  ? path.resolve(args[dataOption + 1])
  : path.resolve(here, '../../data/catalogues');
if (dataOption >= 0) args.splice(dataOption, 2);
const entities = JSON.parse(fs.readFileSync(path.resolve(here, '../../data/entities.json'), 'utf8'));

function fail(message) {
  console.error(`catalogues.mjs: ${message}`);
  process.exit(1);
}

const readJson = (file) => {
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (error) {
    fail(`${path.basename(file)}: ${error.message}`);
  }
};

// ---------------------------------------------------------------------------------------
// The schema check: the subset of JSON Schema that catalogue.schema.json uses.

const schema = readJson(path.join(dataDir, 'catalogue.schema.json'));

function typeOf(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'array';
  if (typeof value === 'number') return Number.isInteger(value) ? 'integer' : 'number';
  return typeof value;
}

// The first error found under `node`, or null.
function check(value, node, where) {
  if (node.$ref) {
    const name = node.$ref.replace('#/$defs/', '');
    if (!schema.$defs[name]) fail(`schema: unknown $ref ${node.$ref}`);
    return check(value, schema.$defs[name], where);
  }
  if (node.anyOf) {
    const errors = node.anyOf.map((option) => check(value, option, where));
    return errors.every((e) => e !== null) ? `${where}: matches none of the allowed forms` : null;
  }
  if ('const' in node && value !== node.const) return `${where}: must be ${JSON.stringify(node.const)}`;
  if (node.enum && !node.enum.includes(value)) return `${where}: must be one of ${node.enum.join(', ')}`;
  if (node.type) {
    const actual = typeOf(value);
    const ok = node.type === actual || (node.type === 'number' && actual === 'integer');
    if (!ok) return `${where}: must be of type ${node.type}`;
  }
  if (typeof value === 'string') {
    if (node.minLength !== undefined && value.length < node.minLength) return `${where}: too short`;
    if (node.pattern && !new RegExp(node.pattern).test(value)) return `${where}: ${JSON.stringify(value)} is malformed`;
  }
  if (typeof value === 'number' && node.exclusiveMinimum !== undefined && !(value > node.exclusiveMinimum))
    return `${where}: must be above ${node.exclusiveMinimum}`;
  if (Array.isArray(value)) {
    if (node.minItems !== undefined && value.length < node.minItems) return `${where}: needs ${node.minItems} item(s)`;
    if (node.items)
      for (let i = 0; i < value.length; i++) {
        const error = check(value[i], node.items, `${where}[${i}]`);
        if (error) return error;
      }
  }
  if (typeOf(value) === 'object') {
    for (const member of node.required ?? [])
      if (!(member in value)) return `${where}: ${member} is missing`;
    for (const [member, child] of Object.entries(value)) {
      const sub = node.properties?.[member];
      const at = `${where}.${member}`;
      if (sub) {
        const error = check(child, sub, at);
        if (error) return error;
      } else if (node.additionalProperties === false) {
        return `${where}: unknown member ${member}`;
      } else if (typeof node.additionalProperties === 'object') {
        const error = check(child, node.additionalProperties, at);
        if (error) return error;
      }
    }
  }
  return null;
}

// ---------------------------------------------------------------------------------------
// Loading and the checks against the entity tables.

const behaviours = readJson(path.join(dataDir, 'behaviours.json'));
const LISTS = ['cellTemplates', 'cellEditors', 'editablePredicates', 'suggestionsProviders', 'bannerButtons'];
const behaviourByName = {};
for (const list of LISTS) {
  if (!Array.isArray(behaviours[list])) fail(`behaviours.json: ${list} is missing`);
  behaviourByName[list] = new Map();
  for (const b of behaviours[list]) {
    if (!/^[A-Za-z_][A-Za-z0-9_]*$/.test(b.name)) fail(`behaviours.json: bad name ${b.name}`);
    if (behaviourByName[list].has(b.name)) fail(`behaviours.json: ${b.name} twice in ${list}`);
    if (b.argument !== undefined && !['field', 'template', 'count'].includes(b.argument))
      fail(`behaviours.json: unknown argument kind of ${b.name}`);
    behaviourByName[list].set(b.name, b);
  }
}
const queryConditions = new Map();
for (const q of behaviours.queryConditions ?? []) {
  if (!/^[A-Z][A-Z0-9_]*$/.test(q.name) || !Array.isArray(q.rules) || q.rules.length === 0)
    fail(`behaviours.json: bad query conditions ${q.name}`);
  for (const r of q.rules)
    if (typeof r.field !== 'string' || !['boolean', 'number', 'string'].includes(typeof r.value))
      fail(`behaviours.json: bad rule in ${q.name}`);
  queryConditions.set(q.name, q);
}

const lowerFirst = (s) => s[0].toLowerCase() + s.slice(1);
const schemaByRegistryName = new Map(entities.schemas.map((s) => [s.registryName, s]));
const endpoints = new Set(entities.catalogue.map((e) => e.endpoint));

// "name(arg)" or "name" → {name, argument}; argument null when there are no brackets.
function parseBehaviour(text) {
  const m = /^([A-Za-z_][A-Za-z0-9_]*)(?:\(([A-Za-z0-9_]*)\))?$/.exec(text);
  return { name: m[1], argument: m[2] === undefined ? null : m[2] };
}

function checkBehaviour(list, text, fields, where) {
  const { name, argument } = parseBehaviour(text);
  const b = behaviourByName[list].get(name);
  if (!b) fail(`${where}: ${name} is not one of the ${list}`);
  if (b.argument === undefined) {
    if (argument !== null) fail(`${where}: ${name} takes no argument`);
  } else {
    if (argument === null) fail(`${where}: ${name} is written with brackets`);
    if (argument === '' && !b.optional) fail(`${where}: ${name} needs its argument`);
    if (argument !== '') {
      if (b.argument === 'field' && !fields.has(argument)) fail(`${where}: ${argument} is no field of the entity`);
      if (b.argument === 'template') {
        const inner = behaviourByName.cellTemplates.get(argument);
        if (!inner || inner.argument !== undefined) fail(`${where}: ${argument} is not a plain cell template`);
      }
      if (b.argument === 'count' && !/^[1-9][0-9]*$/.test(argument)) fail(`${where}: ${argument} is not a count`);
    }
  }
  return { name, argument: argument ?? '' };
}

const FACTORY = {
  text: { factory: 'Text', type: 'text' },
  boolean: { factory: 'Bool', type: 'boolean', align: 'center' },
  number: { factory: 'Number', type: 'number' },
  currency: { factory: 'Currency', type: 'currency', align: 'right' },
  percent: { factory: 'Percent', type: 'number', align: 'right', cellTemplate: 'percentCellTemplate' },
  date: { factory: 'Date', type: 'date' },
  datetime: { factory: 'Datetime', type: 'datetime', width: 150, cellTemplate: 'dateTimeCellTemplate' },
  time: { factory: 'Time', type: 'time', editable: true, align: 'center' },
  fk: { factory: 'Fk', type: 'number', align: 'left' },
  plain: { factory: 'Plain' },
};

const files = fs
  .readdirSync(dataDir)
  .filter((f) => f.endsWith('.json') && f !== 'behaviours.json' && f !== 'catalogue.schema.json')
  .sort();
if (files.length === 0) fail('no catalogue file');

// Each catalogue as the generated code needs it: factory defaults laid under the column.
const catalogues = [];
const seenNames = new Map();
for (const file of files) {
  const group = file.replace(/\.json$/, '');
  const data = readJson(path.join(dataDir, file));
  const error = check(data, schema, file);
  if (error) fail(error);
  for (const cat of data.catalogues) {
    const name = lowerFirst(cat.entity);
    const where = `${file}: ${cat.entity}`;
    if (seenNames.has(name)) fail(`${where}: also in ${seenNames.get(name)}`);
    seenNames.set(name, file);
    const entitySchema = schemaByRegistryName.get(name);
    if (!entitySchema || entitySchema.name !== cat.entity) fail(`${where}: no entity schema of that name`);
    if (!endpoints.has(name)) fail(`${where}: no endpoint ${name}`);
    const fields = new Set(entitySchema.fields.map((f) => f.name));
    const keys = new Set();
    const columns = [];
    for (const col of cat.columns) {
      const at = `${where}.${col.key}`;
      if (keys.has(col.key)) fail(`${at}: key given twice`);
      keys.add(col.key);
      const kind = col.kind ?? 'text';
      const defaults = FACTORY[kind];
      if ((kind === 'plain') !== (col.type !== undefined)) fail(`${at}: a type goes with the plain kind, and only there`);
      const form = col.key.includes('.') ? 'Relational' : fields.has(col.key) ? 'Field' : 'Virtual';
      const cellTemplate = col.cellTemplate ?? defaults.cellTemplate;
      if (form === 'Virtual' && (col.key.endsWith('Id') || col.cellTemplate === undefined))
        fail(`${at}: neither a field of ${cat.entity} nor a virtual column with its cell template`);
      let editable = 'Unmarked';
      let predicate = '';
      const stated = 'editable' in col ? col.editable : 'editable' in cat ? cat.editable : defaults.editable;
      if (stated === true) editable = 'True';
      else if (stated === false) editable = 'False';
      else if (typeof stated === 'string') {
        if (!behaviourByName.editablePredicates.has(stated)) fail(`${at}: ${stated} is not one of the editable predicates`);
        editable = 'Predicate';
        predicate = stated;
      }
      const relation = col.relation;
      if (relation) {
        if (relation.targetStore !== undefined && !endpoints.has(relation.targetStore))
          fail(`${at}: relation target ${relation.targetStore} is no endpoint`);
        if (relation.queryConditions !== undefined && !queryConditions.has(relation.queryConditions))
          fail(`${at}: unknown query conditions ${relation.queryConditions}`);
        if (relation.dependsOn && !fields.has(relation.dependsOn.parentField))
          fail(`${at}: ${relation.dependsOn.parentField} is no field of ${cat.entity}`);
      }
      if (col.suggestionsProvider !== undefined && !behaviourByName.suggestionsProviders.has(col.suggestionsProvider))
        fail(`${at}: ${col.suggestionsProvider} is not one of the suggestions providers`);
      for (const b of col.bannerButtons ?? [])
        if (!behaviourByName.bannerButtons.has(b)) fail(`${at}: ${b} is not one of the banner buttons`);
      columns.push({
        key: col.key,
        form,
        factory: defaults.factory,
        type: col.type ?? defaults.type,
        excluded: col.hidden === true,
        width: col.width ?? defaults.width ?? 0,
        align: col.align ?? defaults.align ?? null,
        editable,
        predicate,
        alias: col.alias ?? '',
        sortable: col.sortable === false ? 'False' : 'Unset',
        instantCommit: col.instantCommit === undefined ? 'Unset' : col.instantCommit ? 'True' : 'False',
        cellTemplate: cellTemplate === undefined ? null : checkBehaviour('cellTemplates', cellTemplate, fields, at),
        cellEditor: col.cellEditor === undefined ? null : checkBehaviour('cellEditors', col.cellEditor, fields, at),
        relation: relation ?? null,
        needsRelations: col.needsRelations ?? [],
        suggestionsProvider: col.suggestionsProvider ?? '',
        bannerButtons: col.bannerButtons ?? [],
      });
    }
    for (const [field, store] of Object.entries(cat.fkTargets ?? {})) {
      if (!field.endsWith('Id') || field === 'Id') fail(`${where}: fkTargets key ${field} is no foreign key`);
      if (!endpoints.has(store)) fail(`${where}: fkTargets store ${store} is no endpoint`);
    }
    if (cat.relationalColumns)
      for (const [member, key] of Object.entries(cat.relationalColumns.members))
        if (!keys.has(key)) fail(`${where}: ${cat.relationalColumns.name}.${member} names no column (${key})`);
    catalogues.push({
      name,
      entity: cat.entity,
      group,
      columns,
      deep: cat.configuratorDeepRelations ?? [],
      displayName: cat.displayName ?? '',
      fkTargets: Object.entries(cat.fkTargets ?? {}),
      relationalColumns: cat.relationalColumns ?? null,
    });
  }
}
const columnCount = catalogues.reduce((n, c) => n + c.columns.length, 0);

// ---------------------------------------------------------------------------------------
// C++

const cpp = (text) => JSON.stringify(text);
const cppBool = (b) => (b ? 'true' : 'false');
const tristate = (b) => (b === undefined ? 'Tristate::Unset' : b ? 'Tristate::True' : 'Tristate::False');
const ALIGN = { left: 'Align::Left', center: 'Align::Center', right: 'Align::Right' };
const TYPE = { text: 'Text', boolean: 'Boolean', number: 'Number', currency: 'Currency', date: 'Date',
  datetime: 'Datetime', time: 'Time' };
const stringList = (name, items) => `constexpr std::string_view ${name}[] = {${items.map(cpp).join(', ')}};`;

function cppTables() {
  const out = [];
  out.push('// Generated by core/tools/gen/catalogues.mjs from core/data/catalogues/. Do not edit.');
  out.push('#include "catalogues/internal/tables.hpp"');
  out.push('');
  out.push('namespace vorlane::catalogues::internal {');
  out.push('namespace {');
  out.push('');
  catalogues.forEach((cat, i) => {
    out.push(`// ${cat.entity} (${cat.group})`);
    cat.columns.forEach((col, j) => {
      if (col.needsRelations.length) out.push(stringList(`kNeeds${i}_${j}`, col.needsRelations));
      if (col.bannerButtons.length) out.push(stringList(`kButtons${i}_${j}`, col.bannerButtons));
      const r = col.relation;
      if (r) {
        if (r.dependsOn) {
          const d = r.dependsOn;
          out.push(`constexpr DependsOn kDepends${i}_${j}{${cpp(d.parentField)}, ${cpp(d.targetField)}, ` +
              `${tristate(d.requireParent)}, ${tristate(d.includeUnassigned)}};`);
        }
        out.push(`constexpr RelationEditConfig kRelation${i}_${j}{.targetStore = ${cpp(r.targetStore ?? '')}, ` +
            `.labelField = ${cpp(r.labelField ?? '')}, .searchFieldName = ${cpp(r.searchFieldName ?? '')}, ` +
            `.queryConditions = ${cpp(r.queryConditions ?? '')}, .maxPreloadItems = ${r.maxPreloadItems ?? 0}, ` +
            `.dependsOn = ${r.dependsOn ? `&kDepends${i}_${j}` : 'nullptr'}};`);
      }
    });
    if (cat.deep.length) out.push(stringList(`kDeep${i}`, cat.deep));
    if (cat.fkTargets.length)
      out.push(`constexpr FkTarget kFkTargets${i}[] = {${cat.fkTargets.map(([f, s]) => `{${cpp(f)}, ${cpp(s)}}`).join(', ')}};`);
    out.push(`constexpr ColumnDefinition kColumns${i}[] = {`);
    cat.columns.forEach((col, j) => {
      // Every member, in declaration order: GCC warns of designated initialisers left out.
      const behaviour = (b) => (b ? `{${cpp(b.name)}, ${cpp(b.argument)}}` : '{}');
      const parts = [
        `.key = ${cpp(col.key)}`,
        `.form = KeyForm::${col.form}`,
        `.factory = ColumnFactory::${col.factory}`,
        `.type = ColumnType::${TYPE[col.type]}`,
        `.excluded = ${cppBool(col.excluded)}`,
        `.width = ${col.width}`,
        `.align = ${col.align ? ALIGN[col.align] : 'Align::Unset'}`,
        `.editable = Editable::${col.editable}`,
        `.editablePredicate = ${cpp(col.predicate)}`,
        `.alias = ${cpp(col.alias)}`,
        `.sortable = Tristate::${col.sortable}`,
        `.instantCommit = Tristate::${col.instantCommit}`,
        `.cellTemplate = ${behaviour(col.cellTemplate)}`,
        `.cellEditor = ${behaviour(col.cellEditor)}`,
        `.relation = ${col.relation ? `&kRelation${i}_${j}` : 'nullptr'}`,
        `.needsRelations = ${col.needsRelations.length ? `kNeeds${i}_${j}` : '{}'}`,
        `.suggestionsProvider = ${cpp(col.suggestionsProvider)}`,
        `.bannerButtons = ${col.bannerButtons.length ? `kButtons${i}_${j}` : '{}'}`,
      ];
      out.push(`    {${parts.join(', ')}},`);
    });
    out.push('};');
    out.push('');
  });
  out.push('constexpr TableCatalog kCatalogues[] = {');
  catalogues.forEach((cat, i) => {
    const parts = [
      `.name = ${cpp(cat.name)}`,
      `.entity = ${cpp(cat.entity)}`,
      `.group = ${cpp(cat.group)}`,
      `.columns = kColumns${i}`,
      `.configuratorDeepRelations = ${cat.deep.length ? `kDeep${i}` : '{}'}`,
      `.displayName = ${cpp(cat.displayName)}`,
      `.fkTargets = ${cat.fkTargets.length ? `kFkTargets${i}` : '{}'}`,
    ];
    out.push(`    {${parts.join(', ')}},`);
  });
  out.push('};');
  out.push('');
  for (const list of LISTS) {
    const entries = [...behaviourByName[list].values()];
    const kind = (b) => (b.argument === undefined ? 'ArgumentKind::None' : b.argument === 'field' ? 'ArgumentKind::Field'
        : b.argument === 'template' ? 'ArgumentKind::Template' : 'ArgumentKind::Count');
    out.push(`constexpr BehaviourName k_${list}[] = {${entries.map((b) => `{${cpp(b.name)}, ${kind(b)}, ${cppBool(b.optional === true)}}`).join(', ')}};`);
  }
  const ruleLists = [...queryConditions.values()];
  ruleLists.forEach((q, i) => {
    out.push(`constexpr ConditionRule kRules${i}[] = {${q.rules.map((r) => `{${cpp(r.field)}, ${cpp(JSON.stringify(r.value))}}`).join(', ')}};`);
  });
  out.push(`constexpr NamedConditions kQueryConditions[] = {${ruleLists.map((q, i) => `{${cpp(q.name)}, kRules${i}}`).join(', ')}};`);
  out.push('');
  out.push('}  // namespace');
  out.push('');
  out.push('std::span<const TableCatalog> catalogueTable() { return kCatalogues; }');
  out.push('std::span<const BehaviourName> cellTemplateTable() { return k_cellTemplates; }');
  out.push('std::span<const BehaviourName> cellEditorTable() { return k_cellEditors; }');
  out.push('std::span<const BehaviourName> editablePredicateTable() { return k_editablePredicates; }');
  out.push('std::span<const BehaviourName> suggestionsProviderTable() { return k_suggestionsProviders; }');
  out.push('std::span<const BehaviourName> bannerButtonTable() { return k_bannerButtons; }');
  out.push('std::span<const NamedConditions> queryConditionTable() { return kQueryConditions; }');
  out.push('');
  out.push('}  // namespace vorlane::catalogues::internal');
  return out.join('\n') + '\n';
}

function cppConstants() {
  const out = [];
  out.push('// Generated by core/tools/gen/catalogues.mjs from core/data/catalogues/. Do not edit.');
  out.push('#pragma once');
  out.push('');
  out.push('#include <string_view>');
  out.push('');
  out.push('namespace vorlane::catalogues {');
  out.push('');
  out.push(`inline constexpr int kCatalogueCount = ${catalogues.length};`);
  out.push(`inline constexpr int kColumnCount = ${columnCount};`);
  out.push('');
  out.push('// The keys that a default view and its catalogue share for relational and virtual columns.');
  for (const cat of catalogues) {
    if (!cat.relationalColumns) continue;
    out.push(`namespace ${cat.relationalColumns.name} {`);
    for (const [member, key] of Object.entries(cat.relationalColumns.members))
      out.push(`inline constexpr std::string_view ${member} = ${cpp(key)};`);
    out.push(`}  // namespace ${cat.relationalColumns.name}`);
  }
  out.push('');
  out.push('}  // namespace vorlane::catalogues');
  return out.join('\n') + '\n';
}

// ---------------------------------------------------------------------------------------
// TypeScript

const pascal = (s) => s[0].toUpperCase() + s.slice(1);
const union = (items) => (items.length ? items.map((x) => `'${x}'`).join(' | ') : 'never');

function tsModule() {
  const out = [];
  out.push('// Generated by core/tools/gen/catalogues.mjs from core/data/catalogues/. Do not edit.');
  out.push('// The catalogues themselves are read from the core (loadRawCatalog and the operations beside');
  out.push('// it); this module gives their names, the keys of each, and the names of the behaviour');
  out.push('// their columns refer to, which the page registers.');
  out.push('');
  out.push(`/** The ${catalogues.length} catalogue names (each entity's endpoint), in data order. */`);
  out.push('export const CATALOGUE_NAMES = [');
  for (const cat of catalogues) out.push(`  '${cat.name}',`);
  out.push('] as const;');
  out.push('export type CatalogueName = (typeof CATALOGUE_NAMES)[number];');
  out.push('');
  for (const cat of catalogues)
    out.push(`export type ${pascal(cat.name)}CatalogKey = ${union(cat.columns.map((c) => c.key))};`);
  out.push('');
  out.push('/** The column keys of each catalogue. */');
  out.push('export interface CatalogueKeys {');
  for (const cat of catalogues) out.push(`  ${cat.name}: ${pascal(cat.name)}CatalogKey;`);
  out.push('}');
  out.push('export type CatalogueKey<N extends CatalogueName> = CatalogueKeys[N];');
  out.push('');
  for (const cat of catalogues) {
    if (!cat.relationalColumns) continue;
    out.push(`export const ${cat.relationalColumns.name} = {`);
    for (const [member, key] of Object.entries(cat.relationalColumns.members)) out.push(`  ${member}: '${key}',`);
    out.push(`} as const satisfies Record<string, ${pascal(cat.name)}CatalogKey>;`);
    out.push('');
  }
  const names = {
    cellTemplates: 'CELL_TEMPLATE_NAMES',
    cellEditors: 'CELL_EDITOR_NAMES',
    editablePredicates: 'EDITABLE_PREDICATE_NAMES',
    suggestionsProviders: 'SUGGESTIONS_PROVIDER_NAMES',
    bannerButtons: 'BANNER_BUTTON_NAMES',
  };
  const types = {
    cellTemplates: 'CellTemplateName',
    cellEditors: 'CellEditorName',
    editablePredicates: 'EditablePredicateName',
    suggestionsProviders: 'SuggestionsProviderName',
    bannerButtons: 'BannerButtonName',
  };
  out.push('/** The behaviour a column may name; the page registers one function under each. */');
  for (const list of LISTS) {
    out.push(`export const ${names[list]} = [${[...behaviourByName[list].keys()].map((n) => `'${n}'`).join(', ')}] as const;`);
    out.push(`export type ${types[list]} = (typeof ${names[list]})[number];`);
  }
  out.push(`export const QUERY_CONDITION_NAMES = [${[...queryConditions.keys()].map((n) => `'${n}'`).join(', ')}] as const;`);
  out.push('export type QueryConditionName = (typeof QUERY_CONDITION_NAMES)[number];');
  out.push('');
  out.push('/** A behaviour as a column names it, with its argument when it takes one. */');
  out.push('export interface BehaviourRef<N extends string> {');
  out.push('  name: N;');
  out.push('  argument?: string;');
  out.push('}');
  out.push('');
  out.push("export type ColumnFactoryName = 'textCol' | 'boolCol' | 'numberCol' | 'currencyCol' | 'percentCol' | 'dateCol' | 'datetimeCol' | 'timeCol' | 'fkCol' | 'plain';");
  out.push("export type ColumnType = 'text' | 'boolean' | 'number' | 'currency' | 'date' | 'datetime' | 'time';");
  out.push("export type ColumnKeyForm = 'field' | 'relational' | 'virtual';");
  out.push('');
  out.push('export interface RelationEditConfig {');
  out.push('  targetStore?: string;');
  out.push('  labelField?: string;');
  out.push('  searchFieldName?: string;');
  out.push('  maxPreloadItems?: number;');
  out.push('  queryConditions?: { name: QueryConditionName; conditions: unknown[] };');
  out.push('  dependsOn?: { parentField: string; targetField: string; requireParent?: boolean; includeUnassigned?: boolean };');
  out.push('}');
  out.push('');
  out.push('/** A column as the core answers it (loadRawCatalog, getAllAvailableColumns). */');
  out.push('export interface ColumnDefinition<K extends string = string> {');
  out.push('  key: K;');
  out.push('  keyForm: ColumnKeyForm;');
  out.push('  factory: ColumnFactoryName;');
  out.push('  type: ColumnType;');
  out.push('  excluded: boolean;');
  out.push('  width?: number;');
  out.push("  align?: 'left' | 'center' | 'right';");
  out.push('  /** Left out: unmarked (tables treat it as editable, the planning event editor does not). */');
  out.push('  editable?: boolean | { predicate: EditablePredicateName };');
  out.push('  alias?: string;');
  out.push('  sortable?: false;');
  out.push('  instantCommit?: boolean;');
  out.push('  cellTemplate?: BehaviourRef<CellTemplateName>;');
  out.push('  cellEditor?: BehaviourRef<CellEditorName>;');
  out.push('  relation?: RelationEditConfig;');
  out.push('  needsRelations?: string[];');
  out.push('  suggestionsProvider?: SuggestionsProviderName;');
  out.push('  bannerButtons?: BannerButtonName[];');
  out.push('}');
  out.push('');
  out.push('export interface TableCatalog<N extends CatalogueName = CatalogueName> {');
  out.push('  entity: string;');
  out.push('  columns: ColumnDefinition<CatalogueKey<N>>[];');
  out.push('  configuratorDeepRelations?: string[];');
  out.push('  displayName?: string;');
  out.push('  fkTargets?: Record<string, string>;');
  out.push('}');
  return out.join('\n') + '\n';
}

// ---------------------------------------------------------------------------------------

function write(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  // Unchanged output keeps its time stamp, so nothing downstream rebuilds for nothing.
  if (fs.existsSync(file) && fs.readFileSync(file, 'utf8') === text) return;
  fs.writeFileSync(file, text);
}

if (args.length === 0) fail('usage: catalogues.mjs [--cpp <dir>] [--ts <dir>]');
for (let i = 0; i < args.length; i += 2) {
  const dir = args[i + 1];
  if (!dir) fail(`${args[i]} needs a directory`);
  if (args[i] === '--cpp') {
    write(path.join(dir, 'src/catalogue_tables.cpp'), cppTables());
    write(path.join(dir, 'include/vorlane/catalogues/catalogue_constants.hpp'), cppConstants());
  } else if (args[i] === '--ts') {
    write(path.join(dir, 'catalogues.ts'), tsModule());
  } else {
    fail(`unknown option ${args[i]}`);
  }
}
