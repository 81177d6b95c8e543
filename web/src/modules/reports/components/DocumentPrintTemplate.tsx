// The one template of the printed documents built in the core: the document's loads run
// through the stores, the core builds its print items from the caches (unsaved edits
// included), and the print preview lays them out under the agency's letterhead and footer.
import { type ComponentType, useDeferredValue, useEffect, useMemo, useState } from 'react';
import { syncCoreClock } from '../../../core/syncCoreClock';
import { useStoreCache } from '../../../data/hooks/useStoreCache';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { PrintPreview } from '../../print/components/PrintPreview';
import { usePageFooter } from '../../print/hooks/usePageFooter';
import { DEFAULT_REPORT_STYLE } from '../../print/utils/DEFAULT_REPORT_STYLE';
import { useAgencyLetterhead } from '../hooks/useAgencyLetterhead';
import type { TemplateProps } from '../state/TemplateDescriptor';
import { type DocumentPrintData, documentPreviewItems } from '../utils/documentPreviewItems';
import { documentFrameOf, loadDocumentPrint } from '../utils/loadDocumentPrint';
import { ReportLoadingPage } from './ReportLoadingPage';
import * as coreOps from '../../../core/ops.generated';

const NO_PARAMS: Record<string, unknown> = {};
const NOT_FOUND: DocumentPrintData = { found: false, agencyId: null, items: [] };

function DocumentPrint({ documentId, entityId, params = NO_PARAMS, ref }: TemplateProps & { documentId: string }) {
  const frame = useMemo(() => documentFrameOf(documentId), [documentId]);
  const [state, setState] = useState({ isLoading: Boolean(entityId), version: 0 });
  useEffect(() => {
    if (!entityId) {
      setState((s) => ({ ...s, isLoading: false }));
      return;
    }
    let disposed = false;
    setState((s) => (s.isLoading ? s : { ...s, isLoading: true }));
    loadDocumentPrint(documentId, entityId, frame, () => disposed)
      .catch((error: unknown) => console.error(`[${frame.bindingName}] load error:`, error))
      .finally(() => {
        if (!disposed) setState((s) => ({ isLoading: false, version: s.version + 1 }));
      });
    return () => {
      disposed = true;
    };
  }, [documentId, entityId, frame]);
  // The record and its lines as cached now: an edit in the sheet prints at once.
  const records = useStoreCache(getStoreByName(frame.mainStore));
  const lines = useStoreCache(getStoreByName(frame.lineStore));
  const deferred = useDeferredValue(params);
  const document = useMemo(() => {
    if (!entityId) return NOT_FOUND;
    syncCoreClock();
    return coreOps.buildDocumentPrint(documentId, entityId, deferred);
    // The caches are read again whenever a load ends or the record or its lines change.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [documentId, entityId, deferred, state.version, records, lines]);
  const letterhead = useAgencyLetterhead(document.agencyId, frame.letterheadKind);
  const footer = usePageFooter(letterhead, deferred.showHeaderImage !== false);
  const items = useMemo(() => documentPreviewItems(document, letterhead), [document, letterhead]);
  if (!document.found)
    return <ReportLoadingPage text={state.isLoading ? frame.loadingText : `${frame.notFoundPrefix}${entityId ?? ''} introuvable`} ref={ref} />;
  return <PrintPreview items={items} settings={DEFAULT_REPORT_STYLE} pageFooter={footer} ref={ref} />;
}

const bound = new Map<string, ComponentType<TemplateProps>>();

/** The template of one document print, made once per document id. */
export function documentPrintTemplate(documentId: string): ComponentType<TemplateProps> {
  let component = bound.get(documentId);
  if (!component) {
    const Document = (props: TemplateProps) => <DocumentPrint documentId={documentId} {...props} />;
    Document.displayName = `DocumentPrint(${documentId})`;
    component = Document;
    bound.set(documentId, component);
  }
  return component;
}
