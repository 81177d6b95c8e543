#!/usr/bin/env node
// Writes the page's types of the desktop bridge from the host's command manifest
// (desktop/commands.json), so that the page calls only commands the host has, with the
// arguments it reads, and reads each answer as the host builds it.
//   --ts <dir>   writes <dir>/bridgeCommands.ts
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const manifestFile = path.resolve(here, '../commands.json');

function fail(message) {
  console.error(`bridge_types.mjs: ${message}`);
  process.exit(1);
}

const PRIMITIVES = {
  null: 'null',
  boolean: 'boolean',
  number: 'number',
  integer: 'number',
  u32: 'number',
  byte: 'number',
  string: 'string',
  object: 'Record<string, unknown>',
  any: 'unknown',
};

const pascal = (name) => name.charAt(0).toUpperCase() + name.slice(1);

function tsType(type, shapes, where) {
  if (typeof type === 'string') {
    const names = type.split('|');
    const parts = names.map((name) => {
      if (name in PRIMITIVES) return PRIMITIVES[name];
      if (name in shapes) return `Bridge${pascal(name)}`;
      return fail(`${where}: unknown type ${name}`);
    });
    return parts.join(' | ');
  }
  if (Array.isArray(type)) {
    if (type.length !== 1) fail(`${where}: an array type has one element type`);
    const inner = tsType(type[0], shapes, `${where}[]`);
    return /[ |]/.test(inner) ? `(${inner})[]` : `${inner}[]`;
  }
  if (type && typeof type === 'object') {
    const fields = Object.entries(type).map(([key, inner]) => {
      const optional = key.endsWith('?');
      const name = optional ? key.slice(0, -1) : key;
      return `${JSON.stringify(name)}${optional ? '?' : ''}: ${tsType(inner, shapes, `${where}.${name}`)}`;
    });
    return fields.length ? `{ ${fields.join('; ')} }` : 'Record<string, never>';
  }
  return fail(`${where}: a type is a name, [type] or {key: type}`);
}

function writeTs(manifest, dir) {
  const { shapes, commands } = manifest;
  const lines = [
    '// Generated from desktop/commands.json by desktop/tools/bridge_types.mjs; do not edit.',
    '// The host\'s commands with the arguments they read and the answers they give.',
    '',
  ];
  for (const [name, type] of Object.entries(shapes)) {
    lines.push(`export type Bridge${pascal(name)} = ${tsType(type, shapes, `shape ${name}`)};`);
  }
  lines.push('', 'export interface BridgeCommands {');
  for (const [name, entry] of Object.entries(commands)) {
    if (!('answer' in entry)) fail(`${name}: no answer type`);
    const args = tsType(entry.args ?? {}, shapes, `${name} args`);
    const answer = tsType(entry.answer, shapes, `${name} answer`);
    lines.push(`  ${JSON.stringify(name)}: { args: ${args}; answer: ${answer} };`);
  }
  lines.push('}', '');
  const file = path.join(dir, 'bridgeCommands.ts');
  const text = lines.join('\n');
  fs.mkdirSync(dir, { recursive: true });
  if (fs.existsSync(file) && fs.readFileSync(file, 'utf8') === text) return;
  fs.writeFileSync(file, text);
}

const args = process.argv.slice(2);
let wrote = false;
for (let i = 0; i < args.length; i += 2) {
  if (args[i] !== '--ts' || !args[i + 1]) fail('usage: bridge_types.mjs --ts <dir>');
  writeTs(JSON.parse(fs.readFileSync(manifestFile, 'utf8')), path.resolve(args[i + 1]));
  wrote = true;
}
if (!wrote) fail('usage: bridge_types.mjs --ts <dir>');
