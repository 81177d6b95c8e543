import { describe, expect, it } from 'vitest';
import { historyRows } from './CollectiveContractArticleSheet';
import { bareFileName, dataUrlContent } from './CollectiveContractPriceListImportModal';
import { dayText } from './collectiveShared';

describe('the collective contract screens', () => {
  it.each([
    ['2025-01-31', '31/01/2025'],
    ['2025-01-31T00:00:00', '31/01/2025'],
    ['', ''],
    [null, ''],
    ['31/01/2025', ''],
  ])('shows the stored date %s as "%s"', (stored, shown) => {
    expect(dayText(stored)).toBe(shown);
  });

  it('orders the price history: the default price first, then by date; crossed-out prices left out', () => {
    const prices = [
      { Id: 'b', Date: '2025-06-01' },
      { Id: 'gone', Date: '2024-01-01' },
      { Id: 'a', Date: '2025-01-01T00:00:00' },
      { Id: 'default', Date: null },
    ];
    expect(historyRows(prices, new Set(['gone'])).map((p) => p.Id)).toEqual(['default', 'a', 'b']);
  });

  it('sends the file as data: its base64 part and its bare name, never a path', () => {
    expect(dataUrlContent('data:application/vnd.ms-excel;base64,UEstdGVzdA==')).toBe('UEstdGVzdA==');
    expect(dataUrlContent('no comma')).toBe('');
    expect(bareFileName('C:\\fakepath\\bordereau.xlsx')).toBe('bordereau.xlsx');
    expect(bareFileName('../../etc/bordereau.xls')).toBe('bordereau.xls');
    expect(bareFileName('bordereau.xlsx')).toBe('bordereau.xlsx');
  });
});
