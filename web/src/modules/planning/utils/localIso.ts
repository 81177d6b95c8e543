// A calendar Date as the records' zone-less local texts.
const pad = (n: number) => String(n).padStart(2, '0');

export function localIso(date: Date): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}T${pad(date.getHours())}:${pad(date.getMinutes())}:${pad(date.getSeconds())}`;
}

export function localDay(date: Date): string {
  return localIso(date).slice(0, 10);
}
