// The interface text tables in two parts per language, as virtual modules
// "virtual:interface-texts/<language>/start" and ".../screens": the namespaces the first load
// draws with, and all the others, so that the first load does not carry every screen's texts.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';
import { START_NAMESPACES } from '../src/kit/texts/START_NAMESPACES.ts';

const labelsDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../core/data/labels');
const PREFIX = 'virtual:interface-texts/';

export function interfaceTextSplit(): Plugin {
  return {
    name: 'vorlane-interface-text-parts',
    resolveId(id) {
      return id.startsWith(PREFIX) ? `\0${id}` : undefined;
    },
    load(id) {
      if (!id.startsWith(`\0${PREFIX}`)) return undefined;
      const match = /^([a-z]{2})\/(start|screens)$/.exec(id.slice(PREFIX.length + 1));
      if (!match) throw new Error(`unknown text table ${id.slice(1)}`);
      const [, language, part] = match;
      const file = path.join(labelsDir, `interface.${language}.json`);
      this.addWatchFile(file);
      const tables = JSON.parse(readFileSync(file, 'utf8')) as Record<string, unknown>;
      const picked = Object.fromEntries(Object.entries(tables).filter(([namespace]) => START_NAMESPACES.includes(namespace) === (part === 'start')));
      return `export default JSON.parse(${JSON.stringify(JSON.stringify(picked))});`;
    },
  };
}
