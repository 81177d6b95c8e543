// A dispatch command the receipt rules refuse: its text shown as an error, and the receipt,
// its dispatch and the invoice left as they were.
import '../../kit/testing/withDom';
import { describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { addGapCharge, addGapProduct } from './paymentReceiptCommands';

useNodeCore(['paymentReceipt', 'paymentReceiptDetail', 'invoice', 'parameter']);

const store = (name: string) => getStoreByName(name)!;
const setParameter = (name: string, value: string) => store('parameter').createItemLocally({ Name: name, Value: value, Type: 'decimal' });
const amounts = (id: string) => {
  const r = store('paymentReceipt').getById(id)!;
  return [r.Amount, r.DispatchedAmount, r.RemainingAmount];
};

describe('a refused dispatch command', () => {
  it.each([
    ['a product gap over receiptProductLimit', 'receiptProductLimit', (receipt: string) => addGapProduct(receipt), 'Le montant du produit ne peut pas dépasser 10.00.'],
    ['a charge over receiptChargeLimit', 'receiptChargeLimit', (receipt: string, invoice: string) => addGapCharge(receipt, invoice, 12.5), 'Le montant de la charge ne peut pas dépasser 10.00.'],
  ] as const)('%s shows its text as an error and changes nothing', (_name, parameter, run, message) => {
    setParameter(parameter, '10');
    const invoice = store('invoice').createItemLocally({ TotalAmountIncludingTax: 50, PaidAmount: 0, NetToPay: 50 });
    const receipt = store('paymentReceipt').createItemLocally({ Type: 'C', Amount: 12.5, DispatchedAmount: 0, RemainingAmount: 12.5 });
    const before = { receipt: store('paymentReceipt').getById(receipt), invoice: store('invoice').getById(invoice) };
    const error = vi.spyOn(notify, 'error').mockImplementation(() => undefined as never);
    expect(run(receipt, invoice)).toBe(false);
    expect(error.mock.calls).toEqual([[message]]);
    expect(store('paymentReceiptDetail').getItems()).toEqual([]);
    expect(amounts(receipt)).toEqual([12.5, 0, 12.5]);
    expect(store('paymentReceipt').getById(receipt)).toEqual(before.receipt);
    expect(store('invoice').getById(invoice)).toEqual(before.invoice);
  });

  it('under the limit the same product gap is taken, with no error', () => {
    setParameter('receiptProductLimit', '20');
    const receipt = store('paymentReceipt').createItemLocally({ Type: 'C', Amount: 12.5, DispatchedAmount: 0, RemainingAmount: 12.5 });
    const error = vi.spyOn(notify, 'error').mockImplementation(() => undefined as never);
    expect(addGapProduct(receipt)).toBe(true);
    expect(error).not.toHaveBeenCalled();
    expect(store('paymentReceiptDetail').getItems().map((d) => [d.Amount, d.Gap])).toEqual([[12.5, 'P']]);
    expect(amounts(receipt)).toEqual([12.5, 12.5, 0]);
  });
});
