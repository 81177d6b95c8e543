import type { ModuleEntry } from '../state/boardTypes';
import { foldSearchText } from './foldSearchText';

/**
 * The modules whose translated title holds the folded query, in registry order (the first is
 * the one Enter opens); null for an empty query, when nothing is dimmed.
 */
export function findMatchingModules(
  modules: readonly ModuleEntry[],
  query: string,
  titleOf: (module: ModuleEntry) => string,
): ModuleEntry[] | null {
  const folded = foldSearchText(query);
  if (folded === '') return null;
  return modules.filter((m) => foldSearchText(titleOf(m)).includes(folded));
}
