import type { CellTemplate } from './CellTemplate';
import { hideCellWhen } from './hideCellWhen';
import { isCommentLine } from './isCommentLine';

/** Nothing on a comment line; elsewhere the inner template, or the value as a number. */
export function hideOnCommentLine(template?: CellTemplate): CellTemplate {
  return hideCellWhen((record) => isCommentLine(record), template);
}
