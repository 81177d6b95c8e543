// The whole page, signed in against the devserver, with a quotation sheet on the entity sheet
// frame (its dedicated screen does not exist yet) so that its banner's preview button can be
// pressed; the tests open previews, read the target and run the reports' loads through
// `window.screens` and `window.livePreview`.
import '../../src/index.css';
import '../../src/modules/theme/styles/fonts';
import i18next from 'i18next';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { EntitySheet } from '../../src/kit/entitySheet/EntitySheet';
import { useSheet } from '../../src/kit/entitySheet/useSheet';
import { useLivePreviewTargetStore } from '../../src/modules/print/state/useLivePreviewTargetStore';
import { buildPrintDocument } from '../../src/modules/print/utils/buildPrintDocument';
import { loadFontFaceCss } from '../../src/modules/print/utils/loadFontFaceCss';
import { snapshotPreview } from '../../src/modules/print/utils/snapshotPreview';
import { withFullRender } from '../../src/modules/print/utils/withFullRender';
import { templateCatalogue } from '../../src/modules/reports/state/reportCatalogue';
import { useLineFocusStore } from '../../src/modules/reports/state/useLineFocusStore';
import { loadWhereFieldIn } from '../../src/modules/reports/utils/loadWhereFieldIn';
import { openEntityLivePreview } from '../../src/modules/reports/utils/openEntityLivePreview';
import { openReportLivePreview } from '../../src/modules/reports/utils/openReportLivePreview';
import { loadChildren } from '../../src/modules/reports/utils/runReportLoadPlan';
import { useAuthStore } from '../../src/modules/session/state/useAuthStore';
import { openSheet } from '../../src/modules/tabs/hooks/useTabNavigation';
import { openTabById } from '../../src/modules/tabs/utils/openTabById';
import { useTabsStore } from '../../src/modules/tabs/state/useTabsStore';
import { registerTabScreen } from '../../src/modules/tabs/utils/tabScreens';
import { installAppServices } from '../../src/shell/utils/installAppServices';
import { startPage } from '../../src/shell/utils/startPage';

function QuotationSheet({ entityId }: { entityId: string }) {
  const sheet = useSheet({ endpoint: 'quotation', id: entityId });
  const number = sheet.item.QuotationNumber as string | undefined;
  return (
    <EntitySheet
      endpoint="quotation"
      entityId={entityId}
      entityType="Devis"
      title={number ? `Devis N°${number}` : 'Nouveau devis'}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}
registerTabScreen('QuotationSheet', QuotationSheet);

const screens = {
  openSheet,
  openTabById,
  sessionReady: () => useAuthStore.getState().isSessionReady,
  tabs: () => useTabsStore.getState().tabs.map((t) => ({ id: t.id, title: t.title, isPinned: t.isPinned })),
  activeTabId: () => useTabsStore.getState().activeTabId,
};

const livePreview = {
  openEntity: openEntityLivePreview,
  openReport: openReportLivePreview,
  clearTarget: () => useLivePreviewTargetStore.getState().setTarget(null),
  target: () => useLivePreviewTargetStore.getState().target,
  lineFocus: () => useLineFocusStore.getState().request,
  firstIds: async (endpoint: string, count: number) => (await getStoreByName(endpoint)!.getAll(count, 1)).itemIds,
  cachedIds: (endpoint: string) => getStoreByName(endpoint)!.getItems().map((r) => String(r.Id)),
  loadWhereFieldIn: (endpoint: string, field: string, values: string[]) => loadWhereFieldIn(getStoreByName(endpoint)!, field, values),
  loadChildren: (endpoint: string, field: string, parents: string[]) => loadChildren(endpoint, field, parents, 500),
  language: (code: string) => i18next.changeLanguage(code).then(() => undefined),
  catalogue: () => templateCatalogue().map((t) => ({ id: t.id, kind: t.kind, entityType: t.entityType })),
  /** The print document of the preview shown, as the print host writes it (its fonts inlined). */
  printDocument: async () => {
    const container = document.querySelector<HTMLElement>('.preview-container')!;
    const snapshot = await withFullRender(container, () => snapshotPreview(container));
    return buildPrintDocument(snapshot, await loadFontFaceCss(snapshot.fontFamily));
  },
};

// The screens harness declares `window.screens` with more members; this page sets the ones the
// workspace helper waits on.
Object.assign(window, { screens, livePreview });
void startPage(Promise.resolve(installAppServices()));
