// The kind of a release-note section, read from its heading's final parentheses:
// "Planning (amélioration)" is an improvement and shows an "Amélioration" badge.
import { escapeMarkdownText } from './escapeMarkdownText';

export type SectionVariant = 'new' | 'improve' | 'fix' | 'rework' | 'rename' | 'neutral';

/** Tried in this order; the first pattern found anywhere in the text, in any case, wins. */
export const SECTION_KIND_RULES: readonly { pattern: RegExp; label: string; variant: SectionVariant }[] = [
  { pattern: /nouveau|nouvelle|nouveaut|ajout/i, label: 'Nouveau', variant: 'new' },
  { pattern: /am[ée]lior|enrichiss|optimis|perf|fluid/i, label: 'Amélioration', variant: 'improve' },
  { pattern: /correction|corrig|\bfix\b|bug/i, label: 'Correction', variant: 'fix' },
  { pattern: /refonte|redesign|refait/i, label: 'Refonte', variant: 'rework' },
  { pattern: /renommage|renomm/i, label: 'Renommage', variant: 'rename' },
];

const FINAL_GROUP = /\s*\(([^)]*)\)\s*$/;

/** The title, variant and badge HTML of a level-2 heading's raw text; only the last group counts. */
export function parseSectionHeading(text: string): { title: string; variant: SectionVariant; badge: string } {
  const group = FINAL_GROUP.exec(text);
  if (!group) return { title: text.trim(), variant: 'neutral', badge: '' };
  const inner = group[1]!.trim();
  const rule = SECTION_KIND_RULES.find((r) => r.pattern.test(inner));
  const variant = rule?.variant ?? 'neutral';
  const label = rule?.label ?? inner;
  return {
    title: text.slice(0, group.index).trim(),
    variant,
    badge: `<span class="pn-badge pn-badge-${variant}">${escapeMarkdownText(label)}</span>`,
  };
}
