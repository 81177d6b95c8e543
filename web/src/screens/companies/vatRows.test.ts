import { describe, expect, it } from 'vitest';
import { vatRows } from './vatRows';

describe('vatRows', () => {
  it('keeps the VAT records that have a rate, by ascending rate, with two decimals', () => {
    expect(vatRows([{ Id: 'v20', Vat1: 20 }, { Id: 'none', Vat1: null }, { Id: 'v55', Vat1: 5.5 }, { Id: 'v10', Vat1: 10 }])).toEqual([
      { id: 'v55', rate: 5.5, label: '5.50 %' },
      { id: 'v10', rate: 10, label: '10.00 %' },
      { id: 'v20', rate: 20, label: '20.00 %' },
    ]);
    expect(vatRows([{ Id: 'none' }])).toEqual([]);
  });
});
