/** The class that aligns a report cell. */
export function alignClass(align: 'right' | 'center' | undefined): string | undefined {
  if (align === 'right') return 'align-right';
  if (align === 'center') return 'align-center';
  return undefined;
}
