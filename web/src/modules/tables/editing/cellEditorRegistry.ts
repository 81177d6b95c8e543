import type { ComponentType } from 'react';
import type { CellEditorProps } from '../columns/ColumnDefinition';
import { appointmentLineArticleEditor } from './appointmentLineArticleEditor';
import { AuxiliaryCellEditor } from './AuxiliaryCellEditor';
import { ColorCellEditor } from './ColorCellEditor';
import { componentArticleEditor } from './componentArticleEditor';
import { deliveryNoteLineArticleEditor } from './deliveryNoteLineArticleEditor';
import { invoiceLineArticleEditor } from './invoiceLineArticleEditor';
import { quotationLineArticleEditor } from './quotationLineArticleEditor';

const EDITORS = new Map<string, ComponentType<CellEditorProps>>([
  ['ColorCellEditor', ColorCellEditor],
  ['quotationLineArticleEditor', quotationLineArticleEditor],
  ['invoiceLineArticleEditor', invoiceLineArticleEditor],
  ['deliveryNoteLineArticleEditor', deliveryNoteLineArticleEditor],
  ['appointmentLineArticleEditor', appointmentLineArticleEditor],
  ['componentArticleEditor', componentArticleEditor],
  ['AuxiliaryInput', AuxiliaryCellEditor],
]);

/** A cell editor catalogues name; undefined for a name with no editor here. */
export function resolveCellEditor(name: string): ComponentType<CellEditorProps> | undefined {
  return EDITORS.get(name);
}
