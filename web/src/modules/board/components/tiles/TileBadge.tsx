import type { TileTone } from '../../utils/TILE_VIEWS';

const TONE_CLASSES: Record<TileTone | 'hero', string> = {
  primary: 'badge-primary',
  secondary: 'badge-secondary',
  info: 'badge-info',
  warning: 'badge-warning',
  error: 'badge-error',
  hero: 'border-white/30 bg-white/20 text-white',
};

export function TileBadge({ tone, text }: { tone: TileTone | 'hero'; text: string }) {
  return <span className={`badge badge-sm shrink-0 whitespace-nowrap ${TONE_CLASSES[tone]}`}>{text}</span>;
}
