import type { RefObject } from 'react';

/** What every editor of the cell-edit bar receives. */
export interface BarEditorProps {
  value: unknown;
  onChange: (value: unknown) => void;
  readOnly: boolean;
  inputRef: RefObject<HTMLElement | null>;
  formulaPreview?: string | null;
  /** The editors' commit: writes `value` (else the bar's) to the selected cells. */
  commit: (value?: unknown) => void;
}
