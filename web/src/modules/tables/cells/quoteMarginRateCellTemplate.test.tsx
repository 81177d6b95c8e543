// The margin-rate cell of the quotation lines against the company's minimum, read from the
// parameter store: flagged below it, and following the store when the minimum changes.
import { renderToStaticMarkup } from 'react-dom/server';
import { beforeAll, describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { quoteMarginRateCellTemplate } from './quoteMarginRateCellTemplate';

useNodeCore(['parameter']);
beforeAll(() => initKitTexts());

/** Sets the minimum (null: none) the way the parameter page does, through the store. */
function setMinimum(value: string | null) {
  const store = getStoreByName('parameter')!;
  const found = store.getItems().find((p) => p.Name === 'minimumQuoteMarginRate');
  if (found) store.updateItemLocally(String(found.Id), { Value: value ?? '' });
  else if (value !== null) store.addItemToCache({ Id: '0190a000-0000-7000-8000-00000000f101', Name: 'minimumQuoteMarginRate', Value: value, Type: 'decimal' });
}
const flagged = (rate: unknown) => renderToStaticMarkup(<>{quoteMarginRateCellTemplate(rate, {})}</>).includes('data-below-minimum');

describe('the margin rate against the minimum', () => {
  it('is flagged below the store minimum, an empty rate counting as 0, and follows each change of it', () => {
    const steps: [string | null, [unknown, boolean][]][] = [
      [null, [[5, false], [null, false]]],
      ['20', [[19.99, true], [20, false], [null, true], ['', true], [35, false]]],
      ['10', [[19.99, false], [9.5, true]]],
      ['', [[0, false], [-3, false]]],
    ];
    for (const [minimum, cases] of steps) {
      setMinimum(minimum);
      for (const [rate, expected] of cases) expect([minimum, rate, flagged(rate)]).toEqual([minimum, rate, expected]);
    }
  });

  it('shows the rate as a percentage whether flagged or not', () => {
    setMinimum('20');
    const shown = (rate: number) => renderToStaticMarkup(<>{quoteMarginRateCellTemplate(rate, {})}</>).replace(/<[^>]*>/g, '').replace(/[\u202F\u00A0]/g, ' ');
    expect([shown(12.5), shown(42)]).toEqual(['12,5 %', '42 %']);
  });
});
