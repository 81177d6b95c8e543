// The search key of the documentation sidebars: accents, case, spaces and punctuation gone,
// and the leading zeros of each number dropped, so "n°007" and "7" meet.
export function foldSearchText(text: string): string {
  return text
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase()
    .replace(/[^a-z0-9]/g, '')
    .replace(/\d+/g, (run) => run.replace(/^0+(?=\d)/, ''));
}
