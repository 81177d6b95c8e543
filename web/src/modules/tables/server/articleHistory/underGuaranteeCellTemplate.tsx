import i18next from 'i18next';
import type { CellTemplate } from '../../cells/CellTemplate';

/** A replacement under warranty: 2 an exchange, 3 a refund, any other value nothing. */
export const underGuaranteeCellTemplate: CellTemplate = (value) => {
  if (value === 2) return i18next.t('articleSheet:history.underGuarantee.exchange', { defaultValue: 'Échange' });
  if (value === 3) return i18next.t('articleSheet:history.underGuarantee.refund', { defaultValue: 'Remboursement' });
  return null;
};
