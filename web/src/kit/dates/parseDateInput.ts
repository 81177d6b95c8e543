/** A local Date from d/m/yyyy (day and month of one or two digits) or yyyy-m-d; null otherwise or for a day that does not exist. */
export function parseDateInput(text: string | null | undefined): Date | null {
  if (!text) return null;
  const trimmed = text.trim();
  let y: number, m: number, d: number;
  const fr = /^(\d{1,2})\/(\d{1,2})\/(\d{4})$/.exec(trimmed);
  const iso = /^(\d{4})-(\d{1,2})-(\d{1,2})$/.exec(trimmed);
  if (fr) [d, m, y] = [Number(fr[1]), Number(fr[2]), Number(fr[3])];
  else if (iso) [y, m, d] = [Number(iso[1]), Number(iso[2]), Number(iso[3])];
  else return null;
  const date = new Date(y, m - 1, d);
  return date.getFullYear() === y && date.getMonth() === m - 1 && date.getDate() === d ? date : null;
}
