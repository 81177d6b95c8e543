// The logo burst of the sign-in page: particles taken from the logo's pixels fly in from a
// ring around the card, settle into the logo and fade away.

export interface LogoPixel {
  /** Position in the 84 by 84 sampling square. */
  u: number;
  v: number;
  color: string;
}

export interface Particle {
  fromX: number;
  fromY: number;
  toX: number;
  toY: number;
  radius: number;
  opacity: number;
  color: string;
}

export const SAMPLE_SIDE = 84;
export const BURST_MS = 1700;

/** Every second pixel in both directions whose opacity is above 110 becomes a particle. */
export function sampleLogo(data: Uint8ClampedArray, side: number = SAMPLE_SIDE): LogoPixel[] {
  const out: LogoPixel[] = [];
  for (let v = 0; v < side; v += 2)
    for (let u = 0; u < side; u += 2) {
      const i = (v * side + u) * 4;
      if (data[i + 3]! > 110) out.push({ u, v, color: `rgb(${data[i]},${data[i + 1]},${data[i + 2]})` });
    }
  return out;
}

export function burstParticles(
  pixels: LogoPixel[],
  centre: { x: number; y: number },
  layer: { width: number; height: number },
  random: () => number = Math.random,
): Particle[] {
  const logoSide = 0.34 * Math.min(layer.width, layer.height);
  const ring = 0.55 * Math.max(layer.width, layer.height);
  return pixels.map((p) => {
    const angle = random() * Math.PI * 2;
    const distance = (0.5 + random() * 0.65) * ring;
    return {
      fromX: centre.x + Math.cos(angle) * distance,
      fromY: centre.y + Math.sin(angle) * distance,
      toX: centre.x + (p.u / SAMPLE_SIDE - 0.5) * logoSide,
      toY: centre.y + (p.v / SAMPLE_SIDE - 0.5) * logoSide,
      radius: 1.5 + random() * 1.1,
      opacity: 0.8 + random() * 0.2,
      color: p.color,
    };
  });
}

/** Where a particle is and how visible, `t` from 0 to 1 over the burst. */
export function particleAt(p: Particle, t: number): { x: number; y: number; alpha: number } {
  const travel = Math.min(1, t / 0.55);
  const eased = 1 - (1 - travel) ** 3;
  const fadeIn = Math.min(1, t / 0.12);
  const fadeOut = t > 0.8 ? Math.max(0, (1 - t) / 0.2) : 1;
  return {
    x: p.fromX + (p.toX - p.fromX) * eased,
    y: p.fromY + (p.toY - p.fromY) * eased,
    alpha: p.opacity * Math.min(fadeIn, fadeOut),
  };
}

/** A page background darker than the middle grey draws the particles additively. */
export function isDarkBackground(r: number, g: number, b: number): boolean {
  return 0.299 * r + 0.587 * g + 0.114 * b < 128;
}
