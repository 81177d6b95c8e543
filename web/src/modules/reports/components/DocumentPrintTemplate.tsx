// The one template of the printed documents built in the core: the document's loads run
// through the stores, the core builds its print items from the caches (unsaved edits
// included), and the print preview lays them out under the agency's letterhead and footer.
import { type ComponentType, useDeferredValue, useEffect, useMemo, useState } from 'react';
import { callCore } from '../../../core/callCore';
import { syncCoreClock } from '../../../core/syncCoreClock';
import type { FilterGroup } from '../../../core/coreTypes';
import { useStoreCache } from '../../../data/hooks/useStoreCache';
import { fetchAllPages } from '../../../data/loading/fetchAllPages';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { PrintPreview } from '../../print/components/PrintPreview';
import { usePageFooter } from '../../print/hooks/usePageFooter';
import { DEFAULT_REPORT_STYLE } from '../../print/utils/DEFAULT_REPORT_STYLE';
import { useAgencyLetterhead } from '../hooks/useAgencyLetterhead';
import type { TemplateProps } from '../state/TemplateDescriptor';
import { type DocumentPrintData, documentPreviewItems } from '../utils/documentPreviewItems';
import { loadWhereFieldIn } from '../utils/loadWhereFieldIn';
import type { ReportLoad } from '../utils/runReportLoadPlan';
import { ReportLoadingPage } from './ReportLoadingPage';

interface DocumentFrame {
  built: boolean;
  mainStore: string;
  lineStore: string;
  bindingName: string;
  letterheadKind: string;
  loadingText: string;
  notFoundPrefix: string;
}

const NO_PARAMS: Record<string, unknown> = {};
const NOT_FOUND: DocumentPrintData = { found: false, agencyId: null, items: [] };

async function runLoad(load: ReportLoad): Promise<void> {
  const store = getStoreByName(load.store);
  if (!store) return;
  if (load.mode === 'table') await store.getAll(load.pageSize, 1);
  else if (load.mode === 'children') {
    if (load.values.length === 0) return;
    const filterTree = callCore<FilterGroup>('flatAnd', [callCore('ruleIn', load.field, load.values)]);
    await fetchAllPages(store, { pageSize: load.pageSize, filterTree, sequential: true });
  } else await loadWhereFieldIn(store, load.field, load.values);
}

/** Runs the document's loads step by step; a failure is logged under the binding's name and the print goes on with the caches. */
async function loadDocument(documentId: string, entityId: string, bindingName: string, disposed: () => boolean): Promise<void> {
  for (let step = 0; !disposed(); step++) {
    const next = callCore<{ loads: ReportLoad[]; last: boolean; warning?: string } | null>('documentLoadStep', documentId, entityId, step);
    if (!next) return;
    if (next.warning) {
      // The record the server did not return: nothing else is asked for it.
      console.warn(next.warning);
      return;
    }
    const results = await Promise.allSettled(next.loads.map(runLoad));
    for (const r of results) if (r.status === 'rejected') console.error(`[${bindingName}] load error:`, r.reason);
    if (next.last) return;
  }
}

function DocumentPrint({ documentId, entityId, params = NO_PARAMS, ref }: TemplateProps & { documentId: string }) {
  const frame = useMemo(() => callCore<DocumentFrame>('documentPrintFrame', documentId), [documentId]);
  const [state, setState] = useState({ isLoading: Boolean(entityId), version: 0 });
  useEffect(() => {
    if (!entityId) {
      setState((s) => ({ ...s, isLoading: false }));
      return;
    }
    let disposed = false;
    setState((s) => (s.isLoading ? s : { ...s, isLoading: true }));
    loadDocument(documentId, entityId, frame.bindingName, () => disposed)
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
    return callCore<DocumentPrintData>('buildDocumentPrint', documentId, entityId, deferred);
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
