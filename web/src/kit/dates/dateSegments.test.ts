import { describe, expect, it } from 'vitest';
import { type Segments, segmentAtCaret, segmentsFromChange, segmentsFromDigits, stepSegment, typeDigit } from './dateSegments';

/** Types digits from empty segments, the day active; answers the segments and the active one. */
function typeAll(digits: string): { segments: Segments; active: number } {
  let state = { segments: ['', '', ''] as Segments, active: 0, pending: false };
  for (const d of digits) state = typeDigit(state.segments, state.active, state.pending, d);
  return { segments: state.segments, active: state.active };
}

describe('segmented date entry', () => {
  it.each([
    ['120325', ['12', '03', '25'], 2],
    ['4', ['04', '', ''], 1],
    ['31', ['31', '', ''], 1],
    // The 3 is replaced: 35 is no day.
    ['35', ['05', '', ''], 1],
    ['13', ['13', '', ''], 1],
    // 13 is no month: the 1 is replaced by "03".
    ['0113', ['01', '03', ''], 2],
    ['01003', ['01', '03', ''], 2],
    ['0102', ['01', '02', ''], 2],
    // A third year digit starts the year again.
    ['0102999', ['01', '02', '9'], 2],
  ] as const)('typing %s gives %j with segment %i active', (digits, segments, active) => {
    expect(typeAll(digits)).toEqual({ segments, active });
  });

  it('the arrows wrap within bounds and fill an empty segment with today', () => {
    const today = new Date(2026, 6, 9);
    expect(stepSegment(['31', '12', '25'], 0, 1, today)).toEqual(['01', '12', '25']);
    expect(stepSegment(['01', '01', '25'], 1, -1, today)).toEqual(['01', '12', '25']);
    expect(stepSegment(['01', '12', '25'], 1, 1, today)).toEqual(['01', '01', '25']);
    expect(stepSegment(['', '', ''], 1, 1, today)).toEqual(['', '07', '']);
    expect(stepSegment(['', '', ''], 2, -1, today)).toEqual(['', '', '26']);
  });

  it.each([
    ['15/08/2026', ['15', '08', '26']],
    ['150826', ['15', '08', '26']],
    ['1508', ['15', '08', '']],
    ['aucun', null],
  ] as const)('pasting %s spreads %j', (text, segments) => {
    expect(segmentsFromDigits(text)).toEqual(segments);
  });

  it('a click picks the segment under the caret', () => {
    const ph: Segments = ['jj', 'mm', 'aa'];
    expect([0, 2, 3, 5, 6, 8, 20].map((c) => segmentAtCaret(['12', '', ''], ph, c))).toEqual([0, 0, 1, 1, 2, 2, 2]);
  });
});

describe('a text the browser inserts into the field', () => {
  it.each([
    // Over the year, the day or the month segment of a shown date: the inserted date alone.
    ['04/10/24', '04/10/24/12/27', 6, 14, ['24', '12', '27']],
    ['04/10/24', '24/12/27/10/24', 0, 8, ['24', '12', '27']],
    ['04/10/24', '04/24/12/2027/24', 3, 13, ['24', '12', '27']],
    // Into an empty field (its placeholder is no text).
    ['', '24/12/27', 0, 8, ['24', '12', '27']],
    // Part of a date: the digits of the whole text, as before.
    ['04/10/24', '04/10/25', 6, 8, ['04', '10', '25']],
  ] as const)('%s becoming %s gives %j', (before, after, start, caret, segments) => {
    expect(segmentsFromChange(before, after, start, caret)).toEqual(segments);
  });
});

