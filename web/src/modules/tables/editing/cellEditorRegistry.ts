import type { ComponentType } from 'react';
import type { CellEditorProps } from '../columns/ColumnDefinition';
import { appointmentLineArticleEditor } from './appointmentLineArticleEditor';
import { AppointmentLinePayersEditor } from './AppointmentLinePayersEditor';
import { AuxiliaryCellEditor } from './AuxiliaryCellEditor';
import { ColorCellEditor } from './ColorCellEditor';
import { componentArticleEditor } from './componentArticleEditor';
import { deliveryNoteLineArticleEditor } from './deliveryNoteLineArticleEditor';
import { invoiceLineArticleEditor } from './invoiceLineArticleEditor';
import { articleTypeEditor, lineTypeEditor } from './lineTypeEditors';
import { quotationLineArticleEditor } from './quotationLineArticleEditor';
import { upperCaseTextEditor } from './upperCaseTextEditor';

const EDITORS = new Map<string, ComponentType<CellEditorProps>>([
  ['ColorCellEditor', ColorCellEditor],
  ['quotationLineArticleEditor', quotationLineArticleEditor],
  ['invoiceLineArticleEditor', invoiceLineArticleEditor],
  ['deliveryNoteLineArticleEditor', deliveryNoteLineArticleEditor],
  ['appointmentLineArticleEditor', appointmentLineArticleEditor],
  ['componentArticleEditor', componentArticleEditor],
  ['AuxiliaryInput', AuxiliaryCellEditor],
  ['lineTypeEditor', lineTypeEditor],
  ['articleTypeEditor', articleTypeEditor],
  ['AppointmentLinePayersEditor', AppointmentLinePayersEditor],
]);

/** Editors built from the argument a catalogue gives them ("upperCaseTextEditor(10)"), once per argument. */
const FACTORIES = new Map<string, (argument?: string) => ComponentType<CellEditorProps>>([['upperCaseTextEditor', upperCaseTextEditor]]);
const built = new Map<string, ComponentType<CellEditorProps>>();

/** A cell editor catalogues name, with its argument; undefined for a name with no editor here. */
export function resolveCellEditor(name: string, argument?: string): ComponentType<CellEditorProps> | undefined {
  const factory = FACTORIES.get(name);
  if (!factory) return EDITORS.get(name);
  const key = `${name}(${argument ?? ''})`;
  let editor = built.get(key);
  if (!editor) {
    editor = factory(argument);
    built.set(key, editor);
  }
  return editor;
}
