// The chip classes come from the core's colour table at run time, where the class scanner
// cannot see them: the style sheet must list every one, or a module shows without colour.
import { readFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import { loadNodeCore } from '../../../../tools/nodeCore.ts';
import { attachCore } from '../../../core/callCore';
import { boardTables } from '../utils/boardTables';

beforeAll(async () => {
  attachCore(await loadNodeCore());
});

/** The class names an `@source inline("...")` line stands for, its braces expanded. */
function expand(pattern: string): string[] {
  const m = /\{([^{}]*)\}/.exec(pattern);
  if (!m) return [pattern];
  return m[1]!.split(',').flatMap((choice) => expand(pattern.slice(0, m.index) + choice + pattern.slice(m.index + m[0].length)));
}

describe('board style sheet', () => {
  it('lists every chip and text class of the module colour table', () => {
    const css = readFileSync(new URL('./board.css', import.meta.url), 'utf8');
    const listed = new Set([...css.matchAll(/@source inline\("([^"]*)"\)/g)].flatMap((m) => m[1]!.split(/\s+/).flatMap(expand)));
    const used = Object.values(boardTables.moduleColorClasses()).flatMap((c) => [...c.chip.split(' '), c.text]);
    expect(used.length).toBeGreaterThan(120);
    expect(used.filter((c) => !listed.has(c))).toEqual([]);
  });
});
