import type { CellTemplate } from './CellTemplate';
import { codeText } from './codeText';
import { translatedCode } from './translatedCode';

/** How a TIP was paid, by its text; nothing without a code. */
export const paymentReceiptTipModeCellTemplate: CellTemplate = (value) => {
  const code = codeText(value);
  return code === '' ? null : translatedCode('paymentReceiptSheet', 'tipModes', code);
};
