import { describe, expect, it } from 'vitest';
import { fitCardText, type TextMeasure } from './relationGraphLayout';

// Every character half its font size wide.
const measure: TextMeasure = (text, fontSize) => text.length * fontSize * 0.5;

describe('fitCardText', () => {
  it.each([
    ['a text that fits stays on one line at its size', 'Agence', 1, { lines: ['Agence'], fontSize: 13 }],
    [
      'a long action line goes on two lines, nothing cut',
      'sauvé et annulé en cascade avec le parent · 100 par page',
      2,
      { lines: ['sauvé et annulé en cascade', 'avec le parent · 100 par page'], fontSize: 9.5 },
    ],
    ['a long name is drawn smaller rather than cut', 'Ligne de facture fournisseur', 1, { lines: ['Ligne de facture fournisseur'], fontSize: 10 }],
  ])('%s', (_name, text, maxLines, expected) => {
    const fitted = fitCardText(text, 140, measure, { fontSize: maxLines === 2 ? 12 : 13, minFontSize: 8, maxLines });
    expect(fitted).toEqual(expected);
    expect(fitted.lines.join(' ')).toBe(text);
  });

  it('a text too long even at the smallest size keeps every word, its last line taking the rest', () => {
    const text = 'un deux trois quatre cinq six sept huit neuf dix onze douze treize quatorze';
    const fitted = fitCardText(text, 60, measure, { fontSize: 10, minFontSize: 8, maxLines: 2 });
    expect(fitted.fontSize).toBe(8);
    expect(fitted.lines).toHaveLength(2);
    expect(fitted.lines.join(' ')).toBe(text);
  });
});
