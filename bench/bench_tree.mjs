// The native programs the benchmarks run (the devserver, corectl) come from the benchmarks'
// own tree, where the core keeps the build type's level: the test command's tree compiles it
// at -O1 (VORLANE_CORE_OPTIMIZE in CMakeLists.txt). bench/native_tree.sh configures that tree
// when missing and builds the target; the path of its program is returned.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export function benchProgram(target) {
  const out = execFileSync('sh', [path.join(here, 'native_tree.sh'), target], {
    encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return path.join(out.trim().split('\n').pop(), 'bin', target);
}
