import i18next from 'i18next';
import type { CellTemplate } from './CellTemplate';
import { codeText } from './codeText';

const KEYS: Record<string, string> = { C: 'types.cheque', E: 'types.cash', T: 'types.tip' };

/** A bank deposit's type by its text; a code outside the table as stored; nothing when empty. */
export const bankDepositTypeCellTemplate: CellTemplate = (value) => {
  const code = codeText(value);
  if (code === '') return null;
  const key = KEYS[code];
  return key ? i18next.t(`bankDepositSheet:${key}`) : code;
};
