const FALLBACK = 96 / 25.4;
let cached: number | null = null;

/** CSS pixels per millimetre, measured once per page on a 100 mm probe; 96 dpi when it cannot be. */
export function measurePxPerMm(): number {
  if (cached !== null) return cached;
  let factor = FALLBACK;
  if (typeof document !== 'undefined' && document.body) {
    const probe = document.createElement('div');
    probe.style.cssText = 'position:absolute;left:-9999px;top:0;height:100mm;width:1px;border:0;margin:0;padding:0;visibility:hidden';
    document.body.appendChild(probe);
    const measured = probe.getBoundingClientRect().height / 100;
    probe.remove();
    if (measured >= 0.5 && measured <= 20) factor = measured;
  }
  cached = factor;
  return factor;
}

export function pxToMm(px: number): number {
  return px / measurePxPerMm();
}

export function mmToPx(mm: number): number {
  return mm * measurePxPerMm();
}
