/** A radius as CSS: "0", "0rem" and "0px" give "0rem"; a bare number gets "rem"; others stay. */
export function radiusCss(value: string): string {
  const v = value.trim();
  if (v === '0' || v === '0rem' || v === '0px') return '0rem';
  if (!v.includes('rem') && !v.includes('px')) return `${v}rem`;
  return v;
}
