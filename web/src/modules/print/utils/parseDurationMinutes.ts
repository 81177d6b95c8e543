/** Minutes of an "HH:mm" text: hours × 60 + minutes; 0 for an empty text, a part that is not a number counts 0. */
export function parseDurationMinutes(text: string | null | undefined): number {
  if (!text) return 0;
  const [hours, minutes] = text.split(':');
  const part = (value: string | undefined) => {
    const n = Number.parseInt((value ?? '').trim(), 10);
    return Number.isFinite(n) ? n : 0;
  };
  return part(hours) * 60 + part(minutes);
}
