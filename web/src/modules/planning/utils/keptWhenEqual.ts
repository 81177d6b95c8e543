// The core answers with new objects at every build of the range, the same values for all but the
// few that changed. Keeping the earlier object of an unchanged entry lets what is made from it
// (an event's drawn content) be compared by identity instead of by value.

/** The entries of `next` by id, each the earlier object of `previous` when all its fields are the same. */
export function keptWhenEqual<T extends { id: string }>(previous: ReadonlyMap<string, T>, next: readonly T[]): Map<string, T> {
  const out = new Map<string, T>();
  for (const entry of next) {
    const earlier = previous.get(entry.id);
    out.set(entry.id, earlier !== undefined && sameFields(earlier, entry) ? earlier : entry);
  }
  return out;
}

/** The same own fields with the same values; a nested object is never the same, so its entry is taken anew. */
function sameFields(a: object, b: object): boolean {
  const ka = Object.keys(a);
  if (ka.length !== Object.keys(b).length) return false;
  for (const k of ka) if (!Object.is((a as Record<string, unknown>)[k], (b as Record<string, unknown>)[k])) return false;
  return true;
}
