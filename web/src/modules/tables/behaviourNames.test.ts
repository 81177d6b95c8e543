// Every behaviour a column of the catalogue data names (its cell template, cell editor,
// editable predicate, suggestions and banner buttons, with their arguments) has what the page
// registers under that name: a name that does not resolve leaves the column with the plain
// text cell or editor, or without its button.
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { resolveBannerButton } from './columns/bannerButtonRegistry';
import { resolveCellTemplate } from './cells/cellTemplateRegistry';
import { resolveCellEditor } from './editing/cellEditorRegistry';
import { resolveEditablePredicate, resolveSuggestionsProvider } from './editing/columnBehaviours';

const CATALOGUES = fileURLToPath(new URL('../../../../core/data/catalogues', import.meta.url));

function jsonFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) return jsonFiles(full);
    return entry.name.endsWith('.json') && !entry.name.includes('schema') && entry.name !== 'behaviours.json' ? [full] : [];
  });
}

type Kind = 'cellTemplate' | 'cellEditor' | 'editable' | 'suggestionsProvider' | 'bannerButtons';
const RESOLVERS: Record<Kind, (name: string, argument?: string) => unknown> = {
  cellTemplate: (name, argument) => resolveCellTemplate({ name, argument }),
  cellEditor: (name, argument) => resolveCellEditor(name, argument),
  editable: (name) => resolveEditablePredicate(name),
  suggestionsProvider: (name) => resolveSuggestionsProvider(name),
  bannerButtons: (name) => resolveBannerButton(name),
};

/** Every behaviour reference of the catalogue data, as "kind name(argument)" with where it is. */
function namedBehaviours(): { kind: Kind; text: string; where: string }[] {
  const found: { kind: Kind; text: string; where: string }[] = [];
  const visit = (node: unknown, where: string) => {
    if (Array.isArray(node)) node.forEach((n) => visit(n, where));
    else if (node && typeof node === 'object')
      for (const [key, value] of Object.entries(node)) {
        if (key in RESOLVERS) {
          for (const text of Array.isArray(value) ? value : [value]) if (typeof text === 'string') found.push({ kind: key as Kind, text, where });
        } else visit(value, where);
      }
  };
  for (const file of jsonFiles(CATALOGUES)) visit(JSON.parse(readFileSync(file, 'utf8')), path.relative(CATALOGUES, file));
  return found;
}

describe('the behaviours the catalogue data names', () => {
  it('each resolves to what the page registers under its name', () => {
    const named = namedBehaviours();
    expect(named.filter((b) => b.kind === 'cellEditor').length).toBeGreaterThan(10);
    expect(named.some((b) => b.kind === 'bannerButtons')).toBe(true);
    const unresolved = named.filter(({ kind, text }) => {
      const [, name, argument] = /^([A-Za-z_][A-Za-z0-9_]*)(?:\(([A-Za-z0-9_]*)\))?$/.exec(text) ?? [];
      return !name || RESOLVERS[kind](name, argument || undefined) === undefined;
    });
    expect(unresolved.map((b) => `${b.where}: ${b.kind} ${b.text}`)).toEqual([]);
  });

  it('the upper-case editor keeps the count its catalogue gives, one editor per count', () => {
    expect(resolveCellEditor('upperCaseTextEditor', '10')).toBe(resolveCellEditor('upperCaseTextEditor', '10'));
    expect(resolveCellEditor('upperCaseTextEditor', '10')).not.toBe(resolveCellEditor('upperCaseTextEditor'));
    expect(resolveBannerButton('openInPlanningButton')).toMatchObject({ id: 'open-calendar', variant: 'primary' });
  });
});
