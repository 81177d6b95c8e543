/**
 * A multi-select's options while its list is open: those chosen when it opened first, the
 * others after, each group in list order; toggling does not move an option.
 */
export function orderBySnapshot<T extends { value: unknown }>(options: readonly T[], snapshot: readonly unknown[] | null): T[] {
  if (!snapshot || snapshot.length === 0) return [...options];
  const chosen = new Set(snapshot.map((v) => String(v)));
  const first: T[] = [];
  const rest: T[] = [];
  for (const option of options) (chosen.has(String(option.value)) ? first : rest).push(option);
  return [...first, ...rest];
}
