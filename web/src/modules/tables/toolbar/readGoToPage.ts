/** The page an "Aller à:" entry asks for: its integer reading when it lies from 1 to the page count, else none. */
export function readGoToPage(entry: string, totalPages: number): number | null {
  const page = parseInt(entry.trim(), 10);
  return Number.isInteger(page) && page >= 1 && page <= totalPages ? page : null;
}
