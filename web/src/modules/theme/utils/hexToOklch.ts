// sRGB hex colours to and from the OKLCH triples the themes are written in.

const toLinear = (c: number) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
const fromLinear = (c: number) => (c <= 0.0031308 ? 12.92 * c : 1.055 * c ** (1 / 2.4) - 0.055);

/** "#rrggbb" (the "#" optional, any case) as "L% C H"; any other text gives "0% 0 0". */
export function hexToOklch(hex: string): string {
  const m = /^#?([0-9a-f]{6})$/i.exec(hex.trim());
  if (!m) return '0% 0 0';
  const n = parseInt(m[1]!, 16);
  const [r, g, b] = [(n >> 16) & 255, (n >> 8) & 255, n & 255].map((v) => toLinear(v / 255)) as [number, number, number];
  // Linear sRGB to CIE XYZ (D65), then to OKLab (the matrices of CSS Color 4).
  const x = 0.41239079926595934 * r + 0.357584339383878 * g + 0.1804807884018343 * b;
  const y = 0.21263900587151027 * r + 0.715168678767756 * g + 0.07219231536073371 * b;
  const z = 0.01933081871559182 * r + 0.11919477979462598 * g + 0.9505321522496607 * b;
  const l = Math.cbrt(0.819022437996703 * x + 0.3619062600528904 * y - 0.1288737815209879 * z);
  const mm = Math.cbrt(0.0329836539323885 * x + 0.9292868615863434 * y + 0.0361446663506424 * z);
  const s = Math.cbrt(0.0481771893596242 * x + 0.2642395317527308 * y + 0.6335478284694309 * z);
  const L = 0.210454268309314 * l + 0.7936177747023054 * mm - 0.0040720430116193 * s;
  const A = 1.9779985324311684 * l - 2.42859224204858 * mm + 0.450593709617411 * s;
  const B = 0.0259040424655478 * l + 0.7827717124575296 * mm - 0.8086757549230774 * s;
  const C = Math.sqrt(A * A + B * B);
  let H = (Math.atan2(B, A) * 180) / Math.PI;
  if (H < 0) H += 360;
  // A grey has no hue: rounding noise would otherwise give it one.
  if (C < 1e-4) H = 0;
  return `${(L * 100).toFixed(2)}% ${C.toFixed(4)} ${H.toFixed(2)}`;
}

/** An OKLCH triple ("L% C H", the lightness with or without "%") as "#rrggbb", clipped to sRGB. */
export function oklchToHex(triple: string): string | null {
  const parts = triple.trim().split(/\s+/);
  if (parts.length < 3) return null;
  const Lraw = parts[0]!;
  const L = Lraw.endsWith('%') ? parseFloat(Lraw) / 100 : parseFloat(Lraw);
  const C = parseFloat(parts[1]!);
  const H = (parseFloat(parts[2]!) * Math.PI) / 180;
  if (![L, C, H].every(Number.isFinite)) return null;
  const A = C * Math.cos(H);
  const B = C * Math.sin(H);
  const l = (L + 0.3963377774 * A + 0.2158037573 * B) ** 3;
  const m = (L - 0.1055613458 * A - 0.0638541728 * B) ** 3;
  const s = (L - 0.0894841775 * A - 1.291485548 * B) ** 3;
  const rgb = [
    4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
    -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
    -0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s,
  ];
  return `#${rgb
    .map((c) => Math.round(Math.min(1, Math.max(0, fromLinear(Math.min(1, Math.max(0, c))))) * 255).toString(16).padStart(2, '0'))
    .join('')}`;
}
