import { describe, expect, it } from 'vitest';
import { colorIntToHex } from './colorIntToHex';
import { hexToColorInt } from './hexToColorInt';
import { hexToHsv } from './hexToHsv';
import { hexToRgba } from './hexToRgba';
import { hsvToHex } from './hsvToHex';
import { normalizeDisplayColor } from './normalizeDisplayColor';
import { readColor } from './readColor';

describe('colour helpers', () => {
  it.each([
    ['f80', '#ff8800'],
    [' #FF8800 ', '#ff8800'],
    ['#abc', '#aabbcc'],
    ['zz', null],
    ['#12345', null],
    ['', null],
  ])('reads %j as %j', (text, expected) => {
    expect(readColor(text)).toBe(expected);
  });

  it.each([
    [0xff8800, '#ff8800'],
    [0x0000ff, '#0000ff'],
    [0x1ff8800, '#ff8800'],
    [null, null],
  ])('integer %j is %j, and back', (value, hex) => {
    expect(colorIntToHex(value)).toBe(hex);
    if (hex) expect(hexToColorInt(hex)).toBe(value! & 0xffffff);
  });

  it('converts hue, saturation and value both ways', () => {
    const cases: [string, { h: number; s: number; v: number }][] = [
      ['#ff0000', { h: 0, s: 100, v: 100 }],
      ['#00ff00', { h: 120, s: 100, v: 100 }],
      ['#808080', { h: 0, s: 0, v: 50.19607843137255 }],
    ];
    for (const [hex, hsv] of cases) {
      expect(hexToHsv(hex)).toEqual(hsv);
      expect(hsvToHex(hsv)).toBe(hex);
    }
    expect(hsvToHex({ h: 480, s: 150, v: -5 })).toBe('#000000');
    expect(hsvToHex({ h: -240, s: 100, v: 100 })).toBe('#00ff00');
  });

  it.each([
    // A grey keeps its saturation; white darkens to value 85.
    ['#808080', '#808080'],
    ['#ffffff', '#d9d9d9'],
    // A pale colour gains saturation (55) and is capped at value 85.
    ['#ffcccc', '#d96262'],
    ['pas une couleur', 'pas une couleur'],
  ])('normalizeDisplayColor(%s) is %s', (text, expected) => {
    expect(normalizeDisplayColor(text)).toBe(expected);
  });

  it('writes rgba texts', () => {
    expect(hexToRgba('#ff8800', 0.5)).toBe('rgba(255, 136, 0, 0.5)');
    expect(hexToRgba('nope', 1)).toBeNull();
  });
});
