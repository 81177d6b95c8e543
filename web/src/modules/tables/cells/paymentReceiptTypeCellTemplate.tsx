import type { CellTemplate } from './CellTemplate';
import { codeText } from './codeText';
import { translatedCode } from './translatedCode';

/** The receipt's payment type by its text ("—" without one). */
export const paymentReceiptTypeCellTemplate: CellTemplate = (value) => {
  const code = codeText(value);
  return code === '' ? '—' : translatedCode('paymentReceiptSheet', 'types', code);
};
