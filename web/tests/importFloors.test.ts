// The page's floors point one way: main, shell, screens, modules, kit, data, core, then the
// bottom folders; a file importing a floor above its own fails here, named with its import.
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { coreRoadBreaches, coreRoadBreachesUnder, floorOf, importsOf, upwardImports, upwardImportsUnder } from '../tools/importFloors.ts';

const SRC = fileURLToPath(new URL('../src', import.meta.url));

describe('the page tree', () => {
  it('imports no floor above its own', () => {
    expect(upwardImportsUnder(SRC).map(({ file, name }) => `${file} imports ${name}`)).toEqual([]);
  });
});

describe('the road to the core', () => {
  it('names no operation by a string outside the core folder, and no screen imports the core', () => {
    expect(coreRoadBreachesUnder(SRC).map(({ file, name, why }) => `${file} imports ${name}: ${why}`)).toEqual([]);
  });

  it.each([
    // file, text, the imports refused
    ['modules/a/b.ts', "import { callCore } from '../../core/callCore';", ['../../core/callCore']],
    ['data/x.ts', "import { attachCore, callCoreWithAnswer as answer } from '../core/callCore';", ['../core/callCore']],
    ['kit/x.ts', "import { invokeCore } from '../core/callCore';", ['../core/callCore']],
    ['screens/a/B.tsx', "import * as coreOps from '../../core/ops.generated';", ['../../core/ops.generated']],
    ['screens/a/B.tsx', "import { syncCoreClock } from '../../core/syncCoreClock';", ['../../core/syncCoreClock']],
    ['screens/a/B.tsx', "import {\n  isCoreAttached,\n} from '../../core/callCore';", ['../../core/callCore']],
    // Allowed: the typed module below the screens, a screen's types, its module's operations,
    // the core folder itself, and the tests of screens.
    ['modules/a/b.ts', "import * as coreOps from '../../core/ops.generated';\nimport { attachCore } from '../../core/callCore';", []],
    ['screens/a/B.tsx', "import type { EntityRecord } from '../../core/coreTypes';\nimport { CoreError } from '../../core/CoreError';", []],
    ['screens/a/B.tsx', "import * as coreOps from '../../modules/a/coreOps';\nimport type { X } from '../../core/ops.generated';", []],
    ['core/ops.generated.ts', "import { invokeCore } from './callCore';", []],
    ['screens/a/b.test.ts', "import * as coreOps from '../../core/ops.generated';", []],
  ])('%s: %j', (file, text, names) => {
    expect(coreRoadBreaches(file, text).map((breach) => breach.name)).toEqual(names);
  });
});

describe('upwardImports', () => {
  it.each([
    // file, text, the imports found upward
    ['kit/search/Label.tsx', "import { useX } from '../../modules/tables/useX';", ['../../modules/tables/useX']],
    ['kit/search/Label.tsx', "import type { X } from '../../modules/tables/X';", ['../../modules/tables/X']],
    ['kit/search/Label.tsx', "export { useX } from '../../screens/useX';", ['../../screens/useX']],
    ['kit/search/Label.tsx', "const m = import('../../shell/Menu');", ['../../shell/Menu']],
    ['kit/search/Label.test.tsx', "vi.mock('../../modules/tabs/nav', () => ({}));", ['../../modules/tabs/nav']],
    ['modules/a/b.ts', "import {\n  x,\n  y,\n} from '../../screens/c';", ['../../screens/c']],
    ['utils/x.ts', "import { s } from '../data/stores/s';", ['../data/stores/s']],
    ['core/x.ts', "import '../kit/kit.css';", ['../kit/kit.css']],
    ['data/x.ts', "import { f } from '../dev/harness/f';", ['../dev/harness/f']],
    // Downward, sideways, packages and paths outside src are allowed.
    ['modules/a/b.ts', "import { k } from '../../kit/k';\nimport { d } from '../../data/d';", []],
    ['kit/a/b.ts', "import { c } from '../c/c';\nimport React from 'react';", []],
    ['screens/a.tsx', "import { u } from '../utils/u';\nimport { g } from '../generated/g';", []],
    ['utils/a.ts', "import { c } from '../config/c';", []],
    ['shell/a.ts', "import labels from '../../../core/data/labels/x.json';", []],
    ['main.tsx', "import { Shell } from './shell/Shell';\nimport './index.css';", []],
  ])('%s: %j', (file, text, names) => {
    expect(upwardImports(file, text).map((up) => up.name)).toEqual(names);
  });

  it('names the file and the import', () => {
    expect(upwardImports('kit/search/Label.tsx', "import { a } from '../../modules/a';")).toEqual([
      { file: 'kit/search/Label.tsx', name: '../../modules/a' },
    ]);
  });
});

describe('floorOf', () => {
  it.each([
    ['main.tsx', 0],
    ['dev/harness/main.tsx', 0],
    ['shell/Shell.tsx', 1],
    ['screens/clients/ClientSheet.tsx', 2],
    ['modules/tabs/x.ts', 3],
    ['kit/search/x.ts', 4],
    ['data/stores/x.ts', 5],
    ['core/callCore.ts', 6],
    ['utils/x.ts', 7],
    ['generated/entities.ts', 7],
    ['elsewhere/x.ts', null],
  ])('%s stands on floor %s', (path, floor) => {
    expect(floorOf(path)).toBe(floor);
  });
});

describe('importsOf', () => {
  it('reads imports, re-exports, dynamic imports and mocks, and nothing else', () => {
    const text = [
      "import a, { b } from './a';",
      "import type { T } from './t';",
      "import './side.css';",
      "export * from './all';",
      "export { c as d } from './c';",
      "const lazy = () => import('./lazy');",
      "vi.mock('./mocked');",
      "export const e = 1;",
    ].join('\n');
    expect(importsOf(text)).toEqual(['./a', './t', './side.css', './all', './c', './lazy', './mocked']);
  });
});
