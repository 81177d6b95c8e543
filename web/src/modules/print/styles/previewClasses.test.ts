// The preview lays the print blocks out inside the application's page, whose style sheet holds
// the component library; the print document holds the preview style sheet alone. A block class
// that the library also styles draws the block one way on screen and another way on paper.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, expect, it } from 'vitest';

const classesOf = (css: string) => new Set([...css.replace(/\/\*[\s\S]*?\*\//g, '').matchAll(/\.(-?[A-Za-z_][\w-]*)/g)].map((m) => m[1]!));

describe('the preview style sheet', () => {
  it('styles no class that the component library claims', () => {
    const require = createRequire(import.meta.url);
    const library = classesOf(readFileSync(require.resolve('daisyui/daisyui.css'), 'utf8'));
    // Numbers such as ".5" in sizes are no classes.
    const preview = readFileSync(new URL('./preview.css', import.meta.url), 'utf8');
    const shared = [...classesOf(preview)].filter((c) => library.has(c) && !/^\d/.test(c));
    expect(shared).toEqual([]);
  });
});
