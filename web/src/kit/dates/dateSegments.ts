// The segmented entry of the date field (day, month, two-digit year) as pure functions.
import { parseCompactDate } from './parseCompactDate';

export type Segments = [string, string, string];

const BOUNDS: [number, number][] = [
  [1, 31],
  [1, 12],
  [0, 99],
];

/** The segments of a stored yyyy-mm-dd (all empty when none or not a date). */
export function segmentsOf(date: string | null | undefined): Segments {
  const m = date ? /^(\d{4})-(\d{2})-(\d{2})/.exec(date) : null;
  return m ? [m[3]!, m[2]!, m[1]!.slice(2)] : ['', '', ''];
}

/**
 * A digit typed into segment `index`. A pending single digit followed by one that keeps the
 * segment within its bounds takes both and moves on; a digit whose tenfold exceeds the
 * maximum becomes "0<digit>" and moves on; otherwise the digit alone stays, pending.
 */
export function typeDigit(segments: Segments, index: number, pending: boolean, digit: string): { segments: Segments; active: number; pending: boolean } {
  const [min, max] = BOUNDS[index]!;
  const current = segments[index]!;
  const next = [...segments] as Segments;
  const advance = Math.min(index + 1, 2);
  if (pending && current.length === 1) {
    const both = Number(current + digit);
    if (both >= min && both <= max) {
      next[index] = current + digit;
      return { segments: next, active: advance, pending: false };
    }
  }
  if (Number(digit) * 10 > max) {
    next[index] = `0${digit}`;
    return { segments: next, active: advance, pending: false };
  }
  next[index] = digit;
  return { segments: next, active: index, pending: true };
}

/** Up (+1) or down (-1) within the segment's bounds, wrapping; an empty segment takes today's value. */
export function stepSegment(segments: Segments, index: number, delta: 1 | -1, today: Date): Segments {
  const [min, max] = BOUNDS[index]!;
  const next = [...segments] as Segments;
  const current = segments[index]!;
  let value: number;
  if (current === '') {
    value = index === 0 ? today.getDate() : index === 1 ? today.getMonth() + 1 : today.getFullYear() % 100;
  } else {
    value = Number(current) + delta;
    if (value > max) value = min;
    if (value < min) value = max;
  }
  next[index] = String(value).padStart(2, '0');
  return next;
}

/**
 * The date the segments form: '' when all are empty (a clear); undefined while a segment
 * lacks its two digits; null for a day that does not exist (31/02); else yyyy-mm-dd.
 */
export function segmentsToDate(segments: Segments): string | null | undefined {
  if (segments.every((s) => s === '')) return '';
  if (segments.some((s) => s.length !== 2)) return undefined;
  const date = parseCompactDate(segments.join(''));
  return date ? date : null;
}

/** The segments a pasted or filled-in text gives: its digits spread over day, month and year. */
export function segmentsFromDigits(text: string): Segments | null {
  const digits = text.replace(/\D/g, '');
  if (digits === '') return null;
  const year = digits.length >= 8 ? digits.slice(6, 8) : digits.slice(4, 6);
  return [digits.slice(0, 2), digits.slice(2, 4), year];
}

/**
 * The segments an insertion gives (a paste or a drop the browser made itself, without a paste
 * event): the text inserted over the selection `[selectionStart, …)` of `before`, which ends at
 * the caret of `after`, when it holds a whole date (6 or 8 digits) by itself; else the digits of
 * the whole new text, as an automatic fill gives them. The digits of the replaced segment and
 * of the others are not mixed in: "24/12/27" over the year of 04/10/24 is the 24th of December
 * 2027, not of 2012.
 */
export function segmentsFromChange(before: string, after: string, selectionStart: number, caretAfter: number): Segments | null {
  let prefix = 0;
  while (prefix < before.length && prefix < caretAfter && before[prefix] === after[prefix]) prefix++;
  const inserted = after.slice(Math.min(selectionStart, prefix), caretAfter);
  const digits = inserted.replace(/\D/g, '').length;
  return segmentsFromDigits(digits === 6 || digits === 8 ? inserted : after);
}

/** The segment under a caret position (texts or placeholders, one character per "/"; past the end: the year). */
export function segmentAtCaret(segments: Segments, placeholders: Segments, caret: number): number {
  let end = 0;
  for (let i = 0; i < 3; i++) {
    end += (segments[i] || placeholders[i]!).length;
    if (caret <= end) return i;
    end += 1;
  }
  return 2;
}

/** Where segment `index` lies in the shown text. */
export function segmentRange(segments: Segments, placeholders: Segments, index: number): [number, number] {
  let start = 0;
  for (let i = 0; i < index; i++) start += (segments[i] || placeholders[i]!).length + 1;
  return [start, start + (segments[index] || placeholders[index]!).length];
}
