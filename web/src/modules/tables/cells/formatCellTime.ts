const two = (n: number) => String(n).padStart(2, '0');

/** HH:MM of the local time, 24-hour. */
export function formatCellTime(date: Date): string {
  return `${two(date.getHours())}:${two(date.getMinutes())}`;
}
