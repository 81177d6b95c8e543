import { lazy } from 'react';

/** A built report's template, fetched with the report frame the first time it is shown. */
export function lazySelectionReport(templateId: string) {
  return lazy(async () => ({ default: (await import('../components/SelectionReportTemplate')).selectionReportTemplate(templateId) }));
}
