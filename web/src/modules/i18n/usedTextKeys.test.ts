// Every text key the screens and the catalogues name, read from the sources and the catalogue
// data, against the text tables: a key missing in English or Spanish, or whose English or
// Spanish text is the French one with its accents, shows French in that interface.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { ACCESS_MESSAGES } from '../../generated/access';
import { LABEL_TABLES } from '../../generated/labels';
import { INTERFACE_TEXTS } from './interfaceTexts';

type Tree = { [key: string]: string | Tree };
type Language = 'fr' | 'en' | 'es';

function leaves(node: Tree, prefix: string, out: Map<string, string>): Map<string, string> {
  for (const [key, value] of Object.entries(node)) {
    if (typeof value === 'string') out.set(`${prefix}${key}`, value);
    else leaves(value, `${prefix}${key}.`, out);
  }
  return out;
}

/** "namespace:key" → text, every namespace of one language. */
function texts(language: Language): Map<string, string> {
  const out = new Map<string, string>();
  for (const [ns, tree] of Object.entries(INTERFACE_TEXTS[language] as unknown as Tree)) leaves(tree as Tree, `${ns}:`, out);
  for (const [ns, tree] of Object.entries(LABEL_TABLES[language] as unknown as Tree)) leaves(tree as Tree, `${ns}:`, out);
  leaves(ACCESS_MESSAGES[language] as unknown as Tree, 'access:', out);
  return out;
}

const TABLES = { fr: texts('fr'), en: texts('en'), es: texts('es') };
const NAMESPACES = new Set([...TABLES.fr.keys()].map((k) => k.slice(0, k.indexOf(':'))));

const root = new URL('../../', import.meta.url).pathname;
const dataDir = new URL('../../../../core/data/catalogues/', import.meta.url).pathname;

function sourceFiles(dir: string, out: string[] = []): string[] {
  for (const name of readdirSync(dir)) {
    const file = path.join(dir, name);
    if (statSync(file).isDirectory()) {
      if (name !== 'generated' && name !== 'testing') sourceFiles(file, out);
    } else if (/\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) && !name.endsWith('.d.ts')) out.push(file);
  }
  return out;
}

/** A key named in full in a text literal: "ns:a.b" anywhere, or t("a.b") in a file of one namespace. */
function keysOfSource(text: string): string[] {
  const found: string[] = [];
  for (const m of text.matchAll(/['"`]([a-zA-Z]+):([a-zA-Z0-9_]+(?:\.[a-zA-Z0-9_-]+)*)['"`]/g))
    if (NAMESPACES.has(m[1]!)) found.push(`${m[1]}:${m[2]}`);
  const own = [...text.matchAll(/useTranslation\(\s*\[?\s*['"]([a-zA-Z]+)['"]/g)].map((m) => m[1]!);
  const namespaces = [...new Set(own)];
  if (namespaces.length === 1)
    for (const m of text.matchAll(/\bt\(\s*['"]([a-zA-Z0-9_]+(?:\.[a-zA-Z0-9_-]+)*)['"]/g)) found.push(`${namespaces[0]}:${m[1]}`);
  return found;
}

const lowerFirst = (s: string) => s.charAt(0).toLowerCase() + s.slice(1);

/** The keys the catalogues' data name: filter labels, fixed headers, and the fields their columns head. */
function keysOfCatalogues(): string[] {
  const found: string[] = [];
  const headers = new Map([...TABLES.fr].filter(([k]) => k.startsWith('entities:_headers.')).map(([k, v]) => [v, k]));
  const visit = (node: unknown, entity: string | null): void => {
    if (Array.isArray(node)) node.forEach((n) => visit(n, entity));
    else if (node && typeof node === 'object') {
      const n = node as Record<string, unknown>;
      if (typeof n.labelKey === 'string') found.push(n.labelKey);
      const own = typeof n.entity === 'string' ? n.entity : entity;
      if (Array.isArray(n.columns) && own)
        for (const c of n.columns as { key?: unknown; alias?: string; hidden?: boolean }[]) {
          if (typeof c.key !== 'string') continue;
          if (c.alias) found.push(headers.get(c.alias) ?? `entities:_headers.<${c.alias}>`);
          else if (!c.key.includes('.') && c.key !== 'Id' && !c.hidden) found.push(`entities:${lowerFirst(own)}.${c.key}`);
        }
      Object.values(n).forEach((v) => visit(v, own));
    }
  };
  const walk = (dir: string) => {
    for (const name of readdirSync(dir)) {
      const file = path.join(dir, name);
      if (statSync(file).isDirectory()) walk(file);
      else if (name.endsWith('.json') && !name.includes('schema')) visit(JSON.parse(readFileSync(file, 'utf8')), null);
    }
  };
  walk(dataDir);
  return found;
}

const ACCENTED = /[àâäçéèêëîïôöùûüÿœæÀÂÇÉÈÊËÎÏÔÙÛÜŒ]/;

/** What is wrong with a key in the other language: missing, or left as the accented French. */
function faults(keys: Iterable<string>, language: 'en' | 'es'): string[] {
  const out = new Set<string>();
  for (const key of keys) {
    const french = TABLES.fr.get(key);
    if (french === undefined) continue;
    const other = TABLES[language].get(key);
    if (other === undefined) out.add(`${key}: missing`);
    else if (other === french && ACCENTED.test(french)) out.add(`${key}: "${french}"`);
  }
  return [...out].sort();
}

const sourceKeys = sourceFiles(root).flatMap((file) => keysOfSource(readFileSync(file, 'utf8')));
const catalogueKeys = keysOfCatalogues();

describe('the text keys the screens and catalogues use', () => {
  it('are found in the sources and the catalogues', () => {
    expect(new Set(sourceKeys).size).toBeGreaterThan(1000);
    expect(new Set(catalogueKeys).size).toBeGreaterThan(300);
  });

  it('name texts of the tables, the catalogues\' fixed headers among them', () => {
    expect(catalogueKeys.filter((k) => !TABLES.fr.has(k))).toEqual([]);
  });

  it.each(['en', 'es'] as const)('each have their own text in %s', (language) => {
    expect(faults([...sourceKeys, ...catalogueKeys], language)).toEqual([]);
  });

  it('tell a missing key and an accented French copy from a shared word', () => {
    expect(keysOfSource(`const { t } = useTranslation('tabs'); t('userMenu.signedInAs'); i18next.t("controls:uca.rejected")`)).toEqual([
      'controls:uca.rejected',
      'tabs:userMenu.signedInAs',
    ]);
    const french = [...TABLES.fr].find(([, v]) => ACCENTED.test(v))!;
    TABLES.en.set(french[0], french[1]);
    try {
      expect(faults([french[0]], 'en')).toEqual([`${french[0]}: "${french[1]}"`]);
    } finally {
      TABLES.en.delete(french[0]);
    }
    expect(faults([french[0]], 'en')).toEqual([`${french[0]}: missing`]);
  });
});
