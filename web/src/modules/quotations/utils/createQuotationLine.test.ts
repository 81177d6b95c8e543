// A new quotation line over the core's stores: its defaults, the caller's fields over them,
// the article set afterwards so that the article rules price the line, and the refusal of a
// line without its quotation.
import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { createQuotationLine } from './createQuotationLine';

useNodeCore(['quotation', 'quotationLine', 'article', 'vat', 'saleType']);
const Q = '0190a000-0000-7000-8000-00000000b001';
const A = '0190a000-0000-7000-8000-00000000b101';

describe('createQuotationLine', () => {
  it('starts from the quotation line defaults, the caller overriding them', () => {
    getStoreByName('quotation')!.addItemToCache({ Id: Q, QuotationNumber: 'D-1' });
    const id = createQuotationLine(Q, { Type: 'C', Label: 'Sous-total', SubTotal: true, NoTotal: true, Position: 'a0' });
    const line = getStoreByName('quotationLine')!.getById(id)!;
    expect(line).toMatchObject({
      QuotationId: Q, ParentId: null, Level: 0, Type: 'C', Label: 'Sous-total', Quantity: 1, Discount: 0,
      SubTotal: true, NoTotal: true, SubTotalWithTax: false, ToOrder: false, Ordered: false, PageBreakBefore: false, LoadInAppointment: false,
      InvoicedQuantity: 0, InvoicedPercentage: 0, Position: 'a0',
    });
  });

  it('an article is set after creation: its label and sale price, not the defaults\' 0', () => {
    getStoreByName('quotation')!.addItemToCache({ Id: Q, QuotationNumber: 'D-1' });
    getStoreByName('article')!.addItemToCache({ Id: A, Reference: 'CHA-01', Label: 'Circulateur', Type: 'P', SaleUnitPrice: 245.5, PurchasePrice: 120, Obsolete: false });
    const id = createQuotationLine(Q, { ArticleId: A, SalePrice: 0, Position: 'a1' });
    const lines = getStoreByName('quotationLine')!;
    expect(lines.getById(id)).toMatchObject({ ArticleId: A, Label: 'Circulateur', SalePrice: 245.5 });
    expect(lines.isFieldModified(id, 'ArticleId')).toBe(true);
  });

  it('refuses a line without its quotation', () => {
    for (const missing of [null, undefined, '']) expect(() => createQuotationLine(missing, {})).toThrow('quotationId requis pour créer une ligne');
  });
});
