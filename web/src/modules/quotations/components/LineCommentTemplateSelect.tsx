import { useEffect, useState } from 'react';
import type { EntityStore } from '../../../data/stores/EntityStore';
import { useSheetReadOnly } from '../../../kit/form/useSheetReadOnly';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { applyCommentTemplateToLine } from '../utils/applyCommentTemplateToLine';

export interface LineCommentTemplateSelectProps {
  lineEndpoint: string;
  lineStore: EntityStore | undefined;
  lineId: string;
  queryConditions: readonly unknown[];
  label: string;
  placeholder: string;
}

/** Picks a comment template and copies it into the line at once; the choice itself is not kept. */
export function LineCommentTemplateSelect({ lineEndpoint, lineStore, lineId, queryConditions, label, placeholder }: LineCommentTemplateSelectProps) {
  const [choice, setChoice] = useState<string | null>(null);
  const readOnly = useSheetReadOnly();
  useEffect(() => setChoice(null), [lineId]);
  return (
    <div data-comment-template-picker>
      <SmartCombobox
        storeName="comment"
        labelField="Label"
        searchFields={['Label', 'Text']}
        queryConditions={queryConditions}
        label={label}
        placeholder={placeholder}
        value={choice}
        readOnly={readOnly}
        onChange={(value) => {
          const id = typeof value === 'string' && value !== '' ? value : null;
          setChoice(id);
          if (id) applyCommentTemplateToLine(lineEndpoint, lineStore, lineId, id);
        }}
      />
    </div>
  );
}
