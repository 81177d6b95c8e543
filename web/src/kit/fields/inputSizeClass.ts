/** The daisyUI size class of an input ("input-sm"), or of a text area with `prefix` "textarea". */
export function inputSizeClass(size: 'xs' | 'sm' | 'md' | 'lg' | undefined, prefix = 'input'): string {
  return size === 'md' ? '' : `${prefix}-${size ?? 'sm'}`;
}
