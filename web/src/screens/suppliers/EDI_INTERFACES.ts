/** The supplier ordering interfaces the company can exchange with, as offered in `EdiInterface`. */
export const EDI_INTERFACES = ['LIGARTIS', 'RGS', 'SAINT-GOBAIN', 'SAUNIER DUVAL', 'VAILLANT', 'VST'] as const;

/** The interfaces whose name holds the trimmed text, case aside; all of them for an empty text. */
export function ediInterfaceSuggestions(text: string): string[] {
  const wanted = text.trim().toLowerCase();
  return EDI_INTERFACES.filter((name) => name.toLowerCase().includes(wanted));
}
