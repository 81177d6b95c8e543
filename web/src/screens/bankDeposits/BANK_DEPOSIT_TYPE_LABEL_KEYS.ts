import type { BANK_DEPOSIT_TYPES } from '../../generated/entities';

/** The text of each deposit type in the "bankDepositSheet" texts. */
export const BANK_DEPOSIT_TYPE_LABEL_KEYS: Readonly<Record<(typeof BANK_DEPOSIT_TYPES)[number], string>> = Object.freeze({
  C: 'types.cheque',
  E: 'types.cash',
  T: 'types.tip',
});
