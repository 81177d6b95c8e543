/** A comparison written as its sign ("=", ">=", "!="), as opposed to a word operator ("Period"). */
export function isSignOperator(operator: string): boolean {
  return /^[<>=!]+$/.test(operator);
}
