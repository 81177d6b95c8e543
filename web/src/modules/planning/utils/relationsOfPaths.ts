// The relations a store query takes for relation paths of the planning catalogue: segments with
// an upper-case initial, and the stores of the segments whose store is named otherwise.
import { upperFirst } from '../../../utils/upperFirst';
import type { PlanningFieldCatalog } from './planningCore';

export function relationsOfPaths(paths: readonly string[], catalog: PlanningFieldCatalog | null) {
  const relations = paths.map((p) => p.split('.').map(upperFirst).join('.'));
  const navigationToStore: Record<string, string> = {};
  for (const path of paths) {
    const links = catalog?.chains[path];
    const segments = path.split('.');
    links?.forEach((link, i) => {
      const segment = segments[i];
      if (segment && link.store !== segment) navigationToStore[upperFirst(segment)] = link.store;
    });
  }
  return { relations, navigationToStore };
}
