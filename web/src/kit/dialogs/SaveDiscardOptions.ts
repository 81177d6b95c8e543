import type { ChangeSummary } from './ChangeSummary';

export interface SaveDiscardOptions {
  /** Default "Sauvegarde". */
  title?: string;
  summary?: ChangeSummary;
  /** Validation messages, listed in the error colour. */
  errors?: string[];
  /** False disables the save button (the records have validation errors). Default true. */
  canSave?: boolean;
  saveLabel?: string;
  discardLabel?: string;
  cancelLabel?: string;
  createdLabel?: string;
  modifiedLabel?: string;
  deletedLabel?: string;
  errorsLabel?: string;
}
