const two = (n: number) => String(n).padStart(2, '0');

/** DD/MM/YYYY of the local day. */
export function formatCellDate(date: Date): string {
  return `${two(date.getDate())}/${two(date.getMonth() + 1)}/${date.getFullYear()}`;
}
