// The whole page, signed in against the devserver, with two sheets built on the entity sheet
// frame until their dedicated screens exist: a client and a quotation, each a grid of plain
// bound fields; tab titles come from the lists' registry. The tests open and create records
// through `window.entitySheet`.
import '../../src/index.css';
import '../../src/modules/theme/styles/fonts';
import { ChevronDown, ChevronUp, Stamp } from 'lucide-react';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { installStoreMessageBoxes } from '../../src/kit/dialogs/installStoreMessageBoxes';
import { EntitySheet } from '../../src/kit/entitySheet/EntitySheet';
import { useSheet } from '../../src/kit/entitySheet/useSheet';
import { MailInput } from '../../src/kit/fields/MailInput';
import { TextArea } from '../../src/kit/fields/TextArea';
import { TextInput } from '../../src/kit/fields/TextInput';
import { AutoFormGrid } from '../../src/kit/sheet/AutoFormGrid';
import { FormSection } from '../../src/kit/sheet/FormSection';
import { sessionLink } from '../../src/data/transport/sessionLink';
import { installRealtime } from '../../src/modules/realtime/state/installRealtime';
import { workspaceMounted } from '../../src/utils/afterWorkspacePaint';
import { useAuthStore } from '../../src/modules/session/state/useAuthStore';
import { openSheet } from '../../src/modules/tabs/hooks/useTabNavigation';
import { useTabsStore } from '../../src/modules/tabs/state/useTabsStore';
import { sheetTabId } from '../../src/kit/sheet/sheetTabId';
import { registerTabScreen } from '../../src/modules/tabs/utils/tabScreens';
import { resolveTabComponent } from '../../src/modules/tabs/utils/tabRegistry';
import { startPage } from '../../src/shell/utils/startPage';

const commands: string[] = [];

function ClientSheet({ entityId }: { entityId: string }) {
  const sheet = useSheet({ endpoint: 'client', id: entityId });
  return (
    <EntitySheet
      endpoint="client"
      entityId={entityId}
      entityType="Client"
      title={String(sheet.item.Reference ?? '')}
      subtitle={String(sheet.item.Email ?? '')}
      badges={[{ variant: 'info', text: 'Particulier' }]}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
      customActions={[{ id: 'planPeriodicMaintenance', icon: Stamp, label: 'Planifier', title: "Planifier l'entretien", onClick: () => commands.push('planPeriodicMaintenance') }]}
    >
      <FormSection title="Client">
        <AutoFormGrid>
          <TextInput field="Reference" />
          <MailInput field="Email" />
          <TextInput field="MobilePhone" />
          <TextArea field="CommentAboutClient" />
        </AutoFormGrid>
      </FormSection>
    </EntitySheet>
  );
}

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
      bottomDrawer={{
        renderHandle: ({ isOpen, toggle, onDragStart, bannerActions }) => (
          <div className="flex h-full cursor-ns-resize items-center gap-3 px-4" onMouseDown={onDragStart} data-testid="drawer-handle">
            <span className="font-semibold">{(sheet.item.Name as string | undefined) || 'Nouveau devis'}</span>
            <span className="flex-1" />
            {bannerActions}
            <button type="button" className="btn btn-ghost btn-sm" onMouseDown={(e) => e.stopPropagation()} onClick={toggle} data-testid="drawer-toggle">
              {isOpen ? <ChevronDown size={16} /> : <ChevronUp size={16} />}
            </button>
          </div>
        ),
        children: <div className="p-4" data-testid="drawer-content">Lignes du devis</div>,
      }}
    >
      <FormSection title="Devis">
        <AutoFormGrid>
          <TextInput field="QuotationNumber" />
          <TextInput field="Name" />
          <TextArea field="Description" />
        </AutoFormGrid>
      </FormSection>
    </EntitySheet>
  );
}

// The shell registers its own sheets when the workspace first draws (the real client sheet
// among them): the stand-ins are put back once it has.
const registerStandIns = () => {
  registerTabScreen('ClientSheet', ClientSheet);
  registerTabScreen('QuotationSheet', QuotationSheet);
};
registerStandIns();
const shellWatch = new MutationObserver(() => {
  if (!document.querySelector('[data-testid="workspace"]')) return;
  shellWatch.disconnect();
  registerStandIns();
});
shellWatch.observe(document.body, { childList: true, subtree: true });

/** A quotation created here, opened in its tab as the quotation list's "new" would. */
function newQuotation(values: Record<string, unknown> = {}): string {
  const id = getStoreByName('quotation')!.createItemLocally(values);
  const tabId = sheetTabId('quotation', id);
  const resolved = resolveTabComponent(tabId)!;
  useTabsStore.getState().openTab({ id: tabId, title: 'Nouveau devis', component: resolved.component, icon: resolved.icon, props: { entityId: id } });
  return id;
}

const entitySheet = {
  openSheet,
  newQuotation,
  /** A record created in this window only, its creation rules run; answers its id. */
  createLocal: (endpoint: string, values: Record<string, unknown>) => getStoreByName(endpoint)!.createItemLocally(values),
  commands,
  tabs: () => useTabsStore.getState().tabs.map((t) => ({ id: t.id, title: t.title })),
  activeTabId: () => useTabsStore.getState().activeTabId,
  record: (endpoint: string, id: string) => getStoreByName(endpoint)?.getById(id) ?? null,
  ids: (endpoint: string) => getStoreByName(endpoint)?.getItems().map((r) => String(r.Id)) ?? [],
  isDeleted: (endpoint: string, id: string) => getStoreByName(endpoint)?.isItemDeleted(id) ?? false,
  isModified: (endpoint: string, id: string) => getStoreByName(endpoint)?.isItemModified(id) ?? false,
  /** A company parameter as the core reads it (the parameter store's cache). */
  setParameter: (name: string, value: string) => {
    const store = getStoreByName('parameter')!;
    const found = store.getItems().find((p) => p.Name === name);
    // The company's record of the setting, when it has one, changed as the server's change reaches it.
    if (found) store.applyServerChanges({ [String(found.Id)]: [{ field: 'Value', value }, { field: 'Type', value: 'string' }] });
    else store.addItemToCache({ Id: crypto.randomUUID(), Name: name, Value: value, Type: 'string' });
  },
  sessionReady: () => useAuthStore.getState().isSessionReady,
  /** The live-data hub connection this window's requests name. */
  connectionId: () => sessionLink.connectionId(),
  firstIds: async (endpoint: string, count: number) => (await getStoreByName(endpoint)!.getAll(count, 1)).itemIds,
  load: (endpoint: string, id: string) => getStoreByName(endpoint)!.getAll(1, 1, { Operator: 'AND', Conditions: [{ Rule: { Id: id } }] }),
};

declare global {
  interface Window {
    entitySheet: typeof entitySheet;
  }
}

window.entitySheet = entitySheet;
installRealtime();
// No workspace here: the hubs start after this page's next frame, as after a workspace's.
workspaceMounted();
installStoreMessageBoxes();
void startPage();
