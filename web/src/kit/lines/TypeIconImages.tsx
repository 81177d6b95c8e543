// The type icons of a line table's rows as CSS images: each row type's icon is drawn once,
// hidden, in its colour, and its markup with that colour becomes a background image that
// every row of the type shows. An inline SVG in each row is a replaced element with its own
// paint properties and paths, painted again whenever rows are added: what cost the most in
// a row added while scrolling. The images are made again when the theme changes.
import { memo, useEffect, useRef } from 'react';
import type { RowTypeStyle } from './HierarchyPolicy';

/** Per row type, the CSS `background-image` of its icon. */
export type TypeIconImages = Readonly<Record<string, string>>;

/** The colour of an icon whose row type gives none. */
export const MUTED_ICON = 'text-base-content/40';

/** An icon's SVG markup drawn in `colour` (its `currentColor` replaced), as a CSS image. */
export function iconImage(markup: string, colour: string): string {
  const svg = markup.replace(/\sclass="[^"]*"/, '').replaceAll('currentColor', colour);
  return `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
}

/** Each hidden icon's image, or null while one has no colour or no markup (a page without styles). */
function readImages(probes: HTMLElement): TypeIconImages | null {
  const out: Record<string, string> = {};
  for (const probe of probes.querySelectorAll<HTMLElement>('[data-type-icon-probe]')) {
    const colour = getComputedStyle(probe).color;
    const svg = probe.querySelector('svg');
    if (!colour || !svg) return null;
    out[probe.dataset.typeIconProbe!] = iconImage(svg.outerHTML, colour);
  }
  return out;
}

const sameImages = (a: TypeIconImages | null, b: TypeIconImages | null) =>
  a === b || (!!a && !!b && Object.keys(a).length === Object.keys(b).length && Object.keys(a).every((k) => a[k] === b[k]));

/**
 * The row types' icons, hidden, in their colours; `onImages` gets their images once drawn and
 * again after a theme change (the root's theme, its variables or its classes changed). Drawn
 * again only when the row types change, not at each render of the table or library around it.
 */
export const TypeIconProbes = memo(function TypeIconProbes({ rowTypes, onImages }: { rowTypes: Readonly<Record<string, RowTypeStyle>>; onImages: (images: TypeIconImages | null) => void }) {
  const probes = useRef<HTMLSpanElement>(null);
  useEffect(() => {
    const element = probes.current;
    if (!element) return undefined;
    let last: TypeIconImages | null = null;
    const read = () => {
      const next = readImages(element);
      if (sameImages(last, next)) return;
      last = next;
      onImages(next);
    };
    // After the commit's frame: the styles are up to date, so reading the colours styles
    // nothing else.
    let frame = requestAnimationFrame(read);
    const observer = typeof MutationObserver === 'undefined' ? null : new MutationObserver(() => {
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(read);
    });
    observer?.observe(document.documentElement, { attributes: true, attributeFilter: ['data-theme', 'style', 'class'] });
    return () => {
      cancelAnimationFrame(frame);
      observer?.disconnect();
    };
  }, [rowTypes, onImages]);
  return (
    <span ref={probes} hidden aria-hidden data-type-icon-probes="">
      {Object.entries(rowTypes).map(([type, style]) =>
        style.Icon ? (
          <span key={type} data-type-icon-probe={type} className={style.colorClass ?? MUTED_ICON}>
            <style.Icon />
          </span>
        ) : null,
      )}
    </span>
  );
});
