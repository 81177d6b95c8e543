/** Whether two JSON values are equal by content (the values of the preference stores are small). */
export function sameJson(a: unknown, b: unknown): boolean {
  return a === b || JSON.stringify(a) === JSON.stringify(b);
}
