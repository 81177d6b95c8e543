import i18next from 'i18next';
import type { ComponentType } from 'react';
import { ARTICLE_TYPES, LINE_TYPES } from '../../../generated/entities';
import { LINE_TYPE_STYLES } from '../../../kit/cards/LINE_TYPE_STYLES';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import type { CellEditorProps } from '../columns/ColumnDefinition';

/** A choice among type codes, each by its label and icon, without clearing; nothing chosen passes null. */
export function makeLineTypeSelectEditor(codes: readonly string[]): ComponentType<CellEditorProps> {
  function LineTypeSelectEditor({ value, onChange, readOnly }: CellEditorProps) {
    const options = codes.map((code) => ({ value: code, label: i18next.t(`enums:lineType.${code}`), icon: LINE_TYPE_STYLES[code]?.icon }));
    return (
      <SmartCombobox
        options={options}
        value={typeof value === 'string' && value !== '' ? value.toUpperCase() : null}
        onChange={(next) => onChange(typeof next === 'string' && next !== '' ? next : null)}
        allowClear={false}
        readOnly={readOnly}
        inputSize="xs"
        className="w-full max-w-xs"
      />
    );
  }
  LineTypeSelectEditor.displayName = `LineTypeSelectEditor(${codes.join('')})`;
  return LineTypeSelectEditor;
}

/** The `Type` of the four line catalogues: every line type. */
export const lineTypeEditor = makeLineTypeSelectEditor(LINE_TYPES);
/** The article catalogue's `Type`: the article types (no contract nor comment). */
export const articleTypeEditor = makeLineTypeSelectEditor(ARTICLE_TYPES);
