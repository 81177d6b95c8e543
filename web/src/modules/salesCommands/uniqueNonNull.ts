/** The distinct values of a list, null and absent ones left out, in the order first seen. */
export function uniqueNonNull<T>(values: Iterable<T | null | undefined>): T[] {
  const seen = new Set<T>();
  for (const v of values) if (v !== null && v !== undefined) seen.add(v);
  return [...seen];
}
