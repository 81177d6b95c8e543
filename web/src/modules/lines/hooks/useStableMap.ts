// A rebuilt map with the same entries as the previous one is replaced by the previous instance,
// so that memoised rows reading it do not re-render.
import { useSameContent } from '../../../utils/useSameContent';

function sameEntries<K, V>(a: ReadonlyMap<K, V>, b: ReadonlyMap<K, V>): boolean {
  if (a.size !== b.size) return false;
  for (const [key, value] of a) if (!b.has(key) || !Object.is(b.get(key), value)) return false;
  return true;
}

export function useStableMap<K, V>(next: ReadonlyMap<K, V>): ReadonlyMap<K, V> {
  return useSameContent(next, sameEntries);
}
