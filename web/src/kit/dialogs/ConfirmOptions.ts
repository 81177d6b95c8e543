export interface ConfirmOptions {
  /** Default "Confirmation". */
  title?: string;
  /** Default "Confirmer". */
  confirmLabel?: string;
  /** Default "Annuler". */
  cancelLabel?: string;
}
