// The table configuration modal in Chromium over the two preference stores of a signed-in
// user: two saved views, two filter presets (one whose content does not read) and a list of
// client columns and filter fields. The business server is the test's (it answers the page's
// saves under /fake-api/); what the modal applies is handed to it through `window.viewsHarness`.
import '../../src/index.css';
import i18next from 'i18next';
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import { setServiceRoots } from '../../src/config/serviceRoots';
import { loadCore } from '../../src/core/loadCore';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { sessionLink } from '../../src/data/transport/sessionLink';
import { initI18n } from '../../src/kit/texts/i18n';
import { useAuthStore } from '../../src/modules/session/state/useAuthStore';
import type { FilterSpec } from '../../src/modules/tables/filters/FilterSpec';
import { TableConfigModal } from '../../src/modules/views/components/TableConfigModal';
import type { AppliedView } from '../../src/modules/views/state/AppliedView';

const USER = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';
const id = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const viewContent = (keys: string[]) => JSON.stringify({ v: 2, columns: keys.map((key) => ({ key })), isCompact: false, isColored: false, sidebarFilters: false, showLocks: false });
const BAD_FILTER = '{"v":2,"filters":[{"key":"Reference","operator":"Bogus","value":"x"}]}';

const COLUMNS = [
  { key: 'Reference', width: 100, visible: true, excluded: false },
  { key: 'Name', width: 200, visible: true, excluded: false },
  { key: 'Email', width: 150, visible: false, excluded: false },
  { key: 'Phone', width: 120, visible: false, excluded: false },
];
const SPECS: FilterSpec[] = [
  { key: 'Reference', type: 'text', fieldName: 'Reference', label: 'Référence' },
  { key: 'Name', type: 'text', fieldName: 'Name', label: 'Nom' },
];

const harness = {
  applied: [] as AppliedView[],
  appliedFilters: [] as { keys: string[]; presetId: string }[],
  closed: 0,
  record: (store: 'userListPreferences' | 'userFilterPreferences', recordId: string) => {
    const s = getStoreByName(store)!;
    return { ...s.getById(recordId), deleted: s.isItemDeleted(recordId), dirty: s.isDirty(recordId) };
  },
};

declare global {
  interface Window {
    viewsHarness: typeof harness;
  }
}
window.viewsHarness = harness;

function Page() {
  const [open, setOpen] = useState(true);
  return (
    <div className="p-4">
      <button type="button" className="btn" onClick={() => setOpen(true)} data-testid="open-config">
        Configurer
      </button>
      <TableConfigModal
        isOpen={open}
        entityName="client"
        allColumns={COLUMNS}
        filterSpecs={SPECS}
        defaultFilterKeys={['Reference']}
        onApplyView={(view) => harness.applied.push(view)}
        onApplyFilters={(_filters, specs, presetId) => harness.appliedFilters.push({ keys: specs.map((s) => s.key), presetId })}
        onClose={() => {
          harness.closed += 1;
          setOpen(false);
        }}
      />
    </div>
  );
}

async function start() {
  await loadCore();
  await initI18n(i18next, { lng: 'fr' });
  setServiceRoots({ businessApiUrl: `${location.origin}/fake-api/` });
  sessionLink.setAccessTokenProvider(() => 'harness-token');
  useAuthStore.setState({ user: { id: USER, username: 'claire', email: '', role: 'admin', customerId: 'c', customerName: 'C', lastLogin: '' } });
  getStoreByName('userListPreferences')!.addItemsToCache([
    { Id: id(1), UserId: USER, ListType: 'client', Name: 'Vue A', Content: viewContent(['Name']), IsDefault: true, IsShared: false, FilterPreferencesId: null },
    { Id: id(2), UserId: USER, ListType: 'client', Name: 'Vue B', Content: viewContent(['Reference', 'Email', 'Name']), IsDefault: false, IsShared: false, FilterPreferencesId: null },
  ]);
  getStoreByName('userFilterPreferences')!.addItemsToCache([
    { Id: id(11), UserId: USER, ListType: 'client', Name: 'Filtre A', Content: '{"v":2,"filters":[{"key":"Name"}]}', DefaultFilter: false },
    { Id: id(12), UserId: USER, ListType: 'client', Name: 'Filtre cassé', Content: BAD_FILTER, DefaultFilter: false },
  ]);
  createRoot(document.getElementById('root')!).render(<Page />);
}

(window as unknown as { viewsHarnessReady: Promise<void> }).viewsHarnessReady = start();
