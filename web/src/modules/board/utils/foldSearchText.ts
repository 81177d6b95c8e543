/** The form the board's search compares: lower case, accents removed, trimmed ("Équipe " → "equipe"). */
export function foldSearchText(text: string): string {
  return text.toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '').trim();
}
