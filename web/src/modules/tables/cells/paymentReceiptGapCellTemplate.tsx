import type { CellTemplate } from './CellTemplate';
import { codeText } from './codeText';
import { translatedCode } from './translatedCode';

/** The kind of a dispatch gap in a small neutral badge; nothing without a code. */
export const paymentReceiptGapCellTemplate: CellTemplate = (value) => {
  const code = codeText(value);
  if (code === '') return null;
  return <span className="badge badge-neutral badge-sm">{translatedCode('paymentReceiptSheet', 'gap', code)}</span>;
};
