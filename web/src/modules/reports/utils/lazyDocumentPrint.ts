import { lazy } from 'react';

/** A built document's template, fetched with the document frame the first time it is shown. */
export function lazyDocumentPrint(documentId: string) {
  return lazy(async () => ({ default: (await import('../components/DocumentPrintTemplate')).documentPrintTemplate(documentId) }));
}
