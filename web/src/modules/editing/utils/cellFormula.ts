// The cell-edit bar's numeric formulas, from the core.
import * as coreOps from '../../../core/ops.generated';

export type { FormulaPreview, NumericWrite } from '../../../core/types/lines';

export const cellFormula = {
  evaluateFormula: (text: string, base: number) => coreOps.evaluateFormula(text, base),
  numericCellValue: (input: unknown, oldValue: unknown) => coreOps.numericCellValue(input ?? null, oldValue ?? null),
  formulaPreview: (text: string, firstCellValue: unknown, selectedCount: number) =>
    coreOps.formulaPreview(text, firstCellValue ?? null, selectedCount),
};
