// The sheets harness with the modules the collective contract's checks call, by their source
// path: a check runs the sheet's actions, tabs and planning dialogs as the page's own code
// does, on the page's own instances of those modules (its stores, its core), from the pages
// built once for the run rather than from Vite's dev server.
import * as coreOps from '../../src/core/ops.generated';
import * as storeRegistry from '../../src/data/stores/storeRegistry';
import * as getConfigValue from '../../src/modules/userConfig/state/getConfigValue';
import * as deadlinesTable from '../../src/screens/collectiveContracts/CollectiveContractDeadlinesTable';
import * as interventionsTab from '../../src/screens/collectiveContracts/CollectiveContractInterventionsTab';
import * as priceListTab from '../../src/screens/collectiveContracts/CollectiveContractPriceListTab';
import * as priceReviewsTab from '../../src/screens/collectiveContracts/CollectiveContractPriceReviewsTab';
import * as servicesTab from '../../src/screens/collectiveContracts/CollectiveContractServicesTab';
import * as updateCampaigns from '../../src/screens/collectiveContracts/UpdateCampaigns';
import * as actions from '../../src/screens/collectiveContracts/collectiveContractActions';
import * as sections from '../../src/screens/collectiveContracts/collectiveContractSections';
import * as campaignModal from '../../src/screens/collectiveContracts/planning/CollectiveCampaignModal';
import * as planningModals from '../../src/screens/collectiveContracts/planning/openPlanningModals';
import './screens';

const modules: Record<string, unknown> = {
  '/src/core/ops.generated.ts': coreOps,
  '/src/data/stores/storeRegistry.ts': storeRegistry,
  '/src/modules/userConfig/state/getConfigValue.ts': getConfigValue,
  '/src/screens/collectiveContracts/CollectiveContractDeadlinesTable.tsx': deadlinesTable,
  '/src/screens/collectiveContracts/CollectiveContractInterventionsTab.tsx': interventionsTab,
  '/src/screens/collectiveContracts/CollectiveContractPriceListTab.tsx': priceListTab,
  '/src/screens/collectiveContracts/CollectiveContractPriceReviewsTab.tsx': priceReviewsTab,
  '/src/screens/collectiveContracts/CollectiveContractServicesTab.tsx': servicesTab,
  '/src/screens/collectiveContracts/UpdateCampaigns.tsx': updateCampaigns,
  '/src/screens/collectiveContracts/collectiveContractActions.tsx': actions,
  '/src/screens/collectiveContracts/collectiveContractSections.tsx': sections,
  '/src/screens/collectiveContracts/planning/CollectiveCampaignModal.tsx': campaignModal,
  '/src/screens/collectiveContracts/planning/openPlanningModals.tsx': planningModals,
};

declare global {
  interface Window {
    collectiveContractModules: Record<string, unknown>;
  }
}
window.collectiveContractModules = modules;
