// The order of a line table sorted on one of its columns (flat mode): empty values last in
// either direction, numbers as numbers, false before true, texts in natural order (2 before 10).

const collator = new Intl.Collator(undefined, { numeric: true });

export function compareFieldValues(a: unknown, b: unknown, direction: 'ASC' | 'DESC' = 'ASC'): number {
  const aNull = a === null || a === undefined;
  const bNull = b === null || b === undefined;
  if (aNull || bNull) return aNull && bNull ? 0 : aNull ? 1 : -1;
  let order: number;
  if (typeof a === 'number' && typeof b === 'number') order = a - b;
  else if (typeof a === 'boolean' && typeof b === 'boolean') order = Number(a) - Number(b);
  else order = collator.compare(String(a), String(b));
  const sign = Math.sign(order);
  return direction === 'DESC' ? -sign : sign;
}
