import { useMemo } from 'react';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import type { CellEditorProps } from '../columns/ColumnDefinition';
import { useArticleChoice } from './useArticleChoice';

const SEARCH_FIELDS = ['Reference', 'Label'];

/** An article editor for the lines of `lineStore`, writing `field`, offering the articles `conditions` allow. */
export function makeArticleCellEditor(lineStore: string, field: string, conditions?: () => readonly unknown[]) {
  function ArticleCellEditor({ value, onChange, readOnly, itemId }: CellEditorProps) {
    const queryConditions = useMemo(() => conditions?.(), []);
    const choose = useArticleChoice(lineStore, field, itemId, onChange);
    return (
      <SmartCombobox
        storeName="article"
        searchFields={SEARCH_FIELDS}
        queryConditions={queryConditions}
        value={value}
        onChange={choose}
        readOnly={readOnly}
        inputSize="xs"
        className="w-full max-w-md"
      />
    );
  }
  ArticleCellEditor.displayName = `ArticleCellEditor(${lineStore})`;
  return ArticleCellEditor;
}
