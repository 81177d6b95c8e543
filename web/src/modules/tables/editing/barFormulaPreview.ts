import { cellFormula } from '../../editing/utils/cellFormula';
import { tableText } from './tableText';

/**
 * The text beside a numeric bar: the formula's result over the first selected cell, the
 * reason when the text would write nothing, else nothing.
 */
export function barFormulaPreview(text: unknown, firstCellValue: unknown, selectedCount: number): string {
  if (typeof text !== 'string' || text.trim() === '') return '';
  const preview = cellFormula.formulaPreview(text, firstCellValue, selectedCount);
  if (preview.reason === 'notANumber') return tableText('cellEdit.notANumber');
  return preview.text;
}
