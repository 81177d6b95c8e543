/** What the live preview shows: one record's document, or a report over records. */
export type LivePreviewTarget =
  | { kind: 'entity'; entityType: string; entityId: string }
  | { kind: 'report'; templateId: string; entityType: string; entityIds: string[] };
