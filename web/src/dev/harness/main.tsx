// The screen kit's development harness: the WebAssembly core with stores seeded from
// fixtures, and the kit mounted over them. Served by the development server only (the
// production build takes index.html alone), for the end-to-end tests.
import i18next from 'i18next';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import '../../index.css';
import { loadCore } from '../../core/loadCore';
import { applyCoreChanges } from '../../data/stores/applyCoreChanges';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import { notify } from '../../kit/dialogs/notify';
import { installStoreMessageBoxes } from '../../kit/dialogs/installStoreMessageBoxes';
import { initI18n } from '../../kit/texts/i18n';
import { HARNESS_FIXTURES } from './fixtures';
import { harnessLog } from './harnessLog';
import { KitHarness } from './KitHarness';
import * as coreOps from '../../core/ops.generated';

async function start() {
  await loadCore();
  await initI18n(i18next, { lng: 'fr' });
  installStoreMessageBoxes();
  for (const [endpoint, records] of Object.entries(HARNESS_FIXTURES)) coreOps.loadRecords(endpoint, records);
  applyCoreChanges();
  const record = (endpoint: string, id: string) => getStoreByName(endpoint)?.getById(id) ?? null;
  const modified = (endpoint: string, id: string) => getStoreByName(endpoint)?.isItemModified(id) ?? false;
  const update = (endpoint: string, id: string, updates: Record<string, unknown>) => getStoreByName(endpoint)?.updateItemLocally(id, updates);
  Object.assign(window, { kitHarness: { log: harnessLog, record, modified, update, notify, handleUcaOutcome } });
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <KitHarness />
    </StrictMode>,
  );
}

(window as unknown as { kitHarnessReady: Promise<void> }).kitHarnessReady = start();
