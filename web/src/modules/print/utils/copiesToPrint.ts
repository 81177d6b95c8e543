/** The copies the entry asks for: rounded, at least one (only the lower bound is enforced); 1 for an empty entry. */
export function copiesToPrint(entered: number | undefined): number {
  if (entered === undefined || !Number.isFinite(entered)) return 1;
  return Math.max(1, Math.round(entered));
}
