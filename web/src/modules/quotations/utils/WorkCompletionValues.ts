/** What the end-of-works dialog gives back (an empty field as null). */
export interface WorkCompletionValues {
  qualityControlDate: string | null;
  workReceiptDate: string | null;
  warrantyEndDate: string | null;
  observation: string | null;
}
