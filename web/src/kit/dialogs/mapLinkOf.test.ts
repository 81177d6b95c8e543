import { describe, expect, it } from 'vitest';
import { mailtoAddress } from '../fields/mailtoAddress';
import { readDecimal } from '../fields/readDecimal';
import { roundHalfUp } from '../fields/roundHalfUp';
import { normalizeRichText } from '../richText/normalizeRichText';
import { mapLinkOf } from './mapLinkOf';

describe('map links', () => {
  it.each([
    [{ city: 'Lyon' }, 'https://www.google.com/maps/search/?api=1&query=Lyon'],
    [{ latitude: 45.75, longitude: 4.85, city: 'Lyon' }, 'https://www.google.com/maps/search/?api=1&query=45.75%2C4.85'],
    [{ address1: '1 rue de la Paix', zip: '75002', city: 'Paris', country: '' }, 'https://www.google.com/maps/search/?api=1&query=1%20rue%20de%20la%20Paix%2C%2075002%2C%20Paris'],
    [{ zip: ' ' }, null],
  ])('%j gives %s', (address, link) => {
    expect(mapLinkOf(address)).toBe(link);
  });
});

describe('what the fields read and write', () => {
  it.each([
    ['1,5', 1.5],
    ['1.5', 1.5],
    [' -2,25 ', -2.25],
    ['1 234,5', 1234.5],
    ['1,234.5', undefined],
    ['abc', undefined],
    ['', undefined],
    ['1,2,3', undefined],
  ])('a number typed %j reads %j', (typed, value) => {
    expect(readDecimal(typed)).toBe(value);
  });

  it.each([
    [2.5, 0, 3],
    [-1.5, 0, -1],
    [3.14159, 2, 3.14],
  ])('%d rounded to %d decimals is %d', (n, d, r) => {
    expect(roundHalfUp(n, d)).toBe(r);
  });

  it('an address cannot add parameters to the message it opens', () => {
    expect(mailtoAddress(' a@b.fr ')).toBe('mailto:a@b.fr');
    expect(mailtoAddress('a@b.fr?subject=x&body=y')).toBe('mailto:a@b.fr%3Fsubject%3Dx%26body%3Dy');
  });

  it.each([
    ['<p></p>', null],
    ['<p>&nbsp; </p>', null],
    ['<p><img src="data:image/png;base64,AA=="></p>', '<p><img src="data:image/png;base64,AA=="></p>'],
    ['<p><strong>Bonjour</strong></p>', '<p><strong>Bonjour</strong></p>'],
    [null, null],
  ])('rich text %j is stored as %j', (html, stored) => {
    expect(normalizeRichText(html)).toBe(stored);
  });
});
