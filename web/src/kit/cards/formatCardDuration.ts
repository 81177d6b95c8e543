/**
 * A duration "hh:mm[:ss]" as a card shows it: 1h30, 2h, 1h05 with hours, 45min without; a
 * text without a colon unchanged; nothing for no duration.
 */
export function formatCardDuration(duration: string | null | undefined): string | null {
  if (duration === null || duration === undefined || duration === '') return null;
  if (!duration.includes(':')) return duration;
  const [h = '0', m = '0'] = duration.split(':');
  const hours = Number.parseInt(h, 10) || 0;
  const minutes = Number.parseInt(m, 10) || 0;
  if (hours > 0) return minutes === 0 ? `${hours}h` : `${hours}h${String(minutes).padStart(2, '0')}`;
  return `${minutes}min`;
}
