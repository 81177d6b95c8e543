// The segmented entry of the date field (day, month, two-digit year) as pure functions.
import { parseCompactDate } from './parseCompactDate';

export type Segments = [string, string, string];

// The years the field covers are 2000 to 2099: a four-digit year begins so.
const CENTURY = '20';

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
 * The year takes a four-digit year too: "20" stays pending for two more digits ("2026" is
 * 2026), as a user types it whole. `moved` says that the entry went to the next segment by
 * itself, so that a separator typed next is taken as that move rather than as another one.
 */
export function typeDigit(
  segments: Segments,
  index: number,
  pending: boolean,
  digit: string,
): { segments: Segments; active: number; pending: boolean; moved: boolean } {
  const [min, max] = BOUNDS[index]!;
  const current = segments[index]!;
  const next = [...segments] as Segments;
  const advance = Math.min(index + 1, 2);
  const moved = advance !== index;
  if (index === 2 && pending && current.length >= 2) {
    next[2] = current + digit;
    return { segments: next, active: 2, pending: next[2].length < 4, moved: false };
  }
  if (pending && current.length === 1) {
    const both = Number(current + digit);
    if (both >= min && both <= max) {
      next[index] = current + digit;
      return { segments: next, active: advance, pending: index === 2 && next[2] === CENTURY, moved };
    }
  }
  if (Number(digit) * 10 > max) {
    next[index] = `0${digit}`;
    return { segments: next, active: advance, pending: false, moved };
  }
  next[index] = digit;
  return { segments: next, active: index, pending: true, moved: false };
}

/**
 * Whether the segments wait for the rest of a four-digit year ("20" or "202" typed in the
 * year): they are not written until it comes, or until the entry is validated.
 */
export function awaitsYear(segments: Segments, active: number, pending: boolean): boolean {
  return active === 2 && pending && segments[2].length >= 2;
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
 * lacks its two digits (a year its two or four); null for a day that does not exist (31/02)
 * or a four-digit year outside 2000 to 2099; else yyyy-mm-dd.
 */
export function segmentsToDate(segments: Segments): string | null | undefined {
  if (segments.every((s) => s === '')) return '';
  const [day, month, year] = segments;
  if (day.length !== 2 || month.length !== 2 || (year.length !== 2 && year.length !== 4)) return undefined;
  if (year.length === 4 && !year.startsWith(CENTURY)) return null;
  const date = parseCompactDate(day + month + year.slice(-2));
  return date ? date : null;
}

const SEPARATED = /^(\d{1,2})\s*[/.\- ]\s*(\d{1,2})\s*[/.\- ]\s*(\d{2}|\d{4})$/;
const ISO = /^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ].*)?$/;
const pad = (digits: string) => digits.padStart(2, '0');
// A four-digit year of the field's century is shown as its two digits; another stays whole, so that it reads as no date.
const yearOf = (digits: string) => (digits.length === 4 && digits.startsWith(CENTURY) ? digits.slice(2) : digits);

/**
 * The segments of a whole date written out: day, month and year separated by "/", "-", "."
 * or spaces, with one- or two-digit day and month and a two- or four-digit year
 * ("15/6/2026", "15-06-26"); a yyyy-mm-dd date; or 6 or 8 digits alone (ddmmyy, ddmmyyyy).
 * Null for any other text.
 */
export function segmentsFromText(text: string): Segments | null {
  const trimmed = text.trim();
  const iso = ISO.exec(trimmed);
  if (iso) return [pad(iso[3]!), pad(iso[2]!), yearOf(iso[1]!)];
  const separated = SEPARATED.exec(trimmed);
  if (separated) return [pad(separated[1]!), pad(separated[2]!), yearOf(separated[3]!)];
  if (/^\d{6}$|^\d{8}$/.test(trimmed)) return [trimmed.slice(0, 2), trimmed.slice(2, 4), yearOf(trimmed.slice(4))];
  return null;
}

/**
 * The segments a pasted or filled-in text gives: a whole date as `segmentsFromText` reads it,
 * else its digits spread over day, month and year.
 */
export function segmentsFromDigits(text: string): Segments | null {
  const whole = segmentsFromText(text);
  if (whole) return whole;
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
  return segmentsFromText(inserted) ?? segmentsFromDigits(digits === 6 || digits === 8 ? inserted : after);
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
