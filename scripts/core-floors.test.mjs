// The core's floors: no include of the checkout runs up, and the check finds the ones that do.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { findUpIncludes, folderArrows } from './core-floors.mjs';

const checkout = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

test('no include of the core runs up', () => {
  const found = findUpIncludes(checkout);
  assert.deepEqual(
    found.map((f) => `${f.from}:${f.line}: ${f.fromArea} includes ${f.toArea}: ${f.reason}`),
    [],
  );
});

// A small core of three floors: low < mid < high.
const floors = ['low', 'mid', 'high'];
const cases = [
  { name: 'a public header of a floor below', file: 'core/src/mid/a.cpp', include: 'vorlane/low/x.hpp', up: [] },
  { name: 'its own area', file: 'core/src/mid/a.cpp', include: 'vorlane/mid/x.hpp', up: [] },
  { name: 'a public header of a floor above', file: 'core/src/low/a.cpp', include: 'vorlane/high/x.hpp', up: ['low -> high'] },
  { name: 'a header above, from a public header', file: 'core/include/vorlane/mid/a.hpp', include: 'vorlane/high/x.hpp', up: ['mid -> high'] },
  { name: 'a private header above, beside the file', file: 'core/src/low/a.cpp', include: '../high/internal/y.hpp', up: ['low -> high'] },
  { name: 'a private header above, from the source root', file: 'core/src/mid/a.cpp', include: 'high/internal/y.hpp', up: ['mid -> high'] },
  { name: 'an area with no floor', file: 'core/src/stray/a.cpp', include: 'vorlane/low/x.hpp', up: ['stray -> low'] },
  { name: 'a generated header', file: 'core/src/low/a.cpp', include: 'configs.hpp', up: [] },
];

for (const c of cases)
  test(`an include of ${c.name}`, () => {
    const root = fs.mkdtempSync(path.join(os.tmpdir(), 'core-floors-'));
    try {
      for (const f of ['core/include/vorlane/low/x.hpp', 'core/include/vorlane/mid/x.hpp', 'core/include/vorlane/high/x.hpp',
        'core/src/high/internal/y.hpp']) {
        fs.mkdirSync(path.dirname(path.join(root, f)), { recursive: true });
        fs.writeFileSync(path.join(root, f), '#pragma once\n');
      }
      fs.mkdirSync(path.dirname(path.join(root, c.file)), { recursive: true });
      fs.writeFileSync(path.join(root, c.file), `// a file\n#include <vector>\n#include "${c.include}"\n`);
      const found = findUpIncludes(root, floors);
      assert.deepEqual(folderArrows(found), c.up);
      if (c.up.length) assert.equal(found[0].line, 3);
    } finally {
      fs.rmSync(root, { recursive: true, force: true });
    }
  });
