import * as coreOps from '../../../core/ops.generated';
// The cell-edit bar's numeric formulas, from the core.

/** What a numeric cell receives: a value, or nothing with the reason the editor shows. */
export type NumericWrite = { write: true; value: unknown } | { write: false; reason: 'notANumber' };

export interface FormulaPreview {
  text: string;
  mode: 'variableSeveral' | 'relativeSeveral' | 'variable' | 'result' | '';
  result: string;
  reason: '' | 'notANumber';
}

export const cellFormula = {
  evaluateFormula: (text: string, base: number) => coreOps.evaluateFormula<number | null>(text, base),
  numericCellValue: (input: unknown, oldValue: unknown) =>
    coreOps.numericCellValue<NumericWrite>(input ?? null, oldValue ?? null),
  formulaPreview: (text: string, firstCellValue: unknown, selectedCount: number) =>
    coreOps.formulaPreview<FormulaPreview>(text, firstCellValue ?? null, selectedCount),
};
