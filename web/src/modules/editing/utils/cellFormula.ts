// The cell-edit bar's numeric formulas, from the core.
import { callCore } from '../../../core/callCore';

/** What a numeric cell receives: a value, or nothing with the reason the editor shows. */
export type NumericWrite = { write: true; value: unknown } | { write: false; reason: 'notANumber' };

export interface FormulaPreview {
  text: string;
  mode: 'variableSeveral' | 'relativeSeveral' | 'variable' | 'result' | '';
  result: string;
  reason: '' | 'notANumber';
}

export const cellFormula = {
  evaluateFormula: (text: string, base: number) => callCore<number | null>('evaluateFormula', text, base),
  numericCellValue: (input: unknown, oldValue: unknown) =>
    callCore<NumericWrite>('numericCellValue', input ?? null, oldValue ?? null),
  formulaPreview: (text: string, firstCellValue: unknown, selectedCount: number) =>
    callCore<FormulaPreview>('formulaPreview', text, firstCellValue ?? null, selectedCount),
};
