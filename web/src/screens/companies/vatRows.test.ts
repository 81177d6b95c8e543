import { describe, expect, it } from 'vitest';
import { vatRows } from './vatRows';

describe('vatRows', () => {
  it.each([
    ['fr-FR', ['5,50 %', '10,00 %', '20,00 %']],
    ['en-GB', ['5.50 %', '10.00 %', '20.00 %']],
  ])('keeps the VAT records that have a rate, by ascending rate, with two decimals in %s', (locale, labels) => {
    expect(vatRows([{ Id: 'v20', Vat1: 20 }, { Id: 'none', Vat1: null }, { Id: 'v55', Vat1: 5.5 }, { Id: 'v10', Vat1: 10 }], locale)).toEqual([
      { id: 'v55', rate: 5.5, label: labels[0] },
      { id: 'v10', rate: 10, label: labels[1] },
      { id: 'v20', rate: 20, label: labels[2] },
    ]);
    expect(vatRows([{ Id: 'none' }], locale)).toEqual([]);
  });
});
