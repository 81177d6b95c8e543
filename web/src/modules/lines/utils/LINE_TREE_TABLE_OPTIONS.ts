import type { HierarchyPolicy } from '../../../kit/lines/HierarchyPolicy';
import { lineTree } from './lineTree';
import { LINE_ROW_TYPES } from './LINE_ROW_TYPES';

/**
 * The options the document sheets give their line tables: nothing is ever nested under a piece
 * line, for a moved line and a dropped card alike (the core's "lineTree" rules), and the lines
 * under a composite line take the composite's colour.
 */
const options: HierarchyPolicy = {
  rowTypes: LINE_ROW_TYPES,
  getRowClassNames: (lines) => lineTree.lineTreeRowClasses(lines),
  drop: { name: 'lineTree' },
};
export const LINE_TREE_TABLE_OPTIONS: Readonly<HierarchyPolicy> = Object.freeze(options);
