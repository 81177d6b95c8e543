// The configuration transfer panel on its own, over the real data layer and the WebAssembly
// core, for end-to-end tests against the devserver: `userConfigHarness.signIn` opens a
// session for a user and token, loads the user's preference records and shows the panel.
import i18next from 'i18next';
import { createRoot } from 'react-dom/client';
import '../../src/index.css';
import { loadCore } from '../../src/core/loadCore';
import { preloadAllStores } from '../../src/data/preload/preloadAllStores';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { sessionLink } from '../../src/data/transport/sessionLink';
import { initI18n } from '../../src/kit/texts/i18n';
import { useAuthStore } from '../../src/modules/session/state/useAuthStore';
import { UserConfigTransferPanel } from '../../src/modules/userConfig/components/UserConfigTransferPanel';
import { saveUserConfiguration } from '../../src/modules/userConfig/state/saveUserConfiguration';
import { useUserFilterPreferencesStore } from '../../src/modules/userConfig/state/useUserFilterPreferencesStore';
import { useUserListPreferencesStore } from '../../src/modules/userConfig/state/useUserListPreferencesStore';

async function signIn(userId: string, token: string): Promise<void> {
  sessionLink.setAccessTokenProvider(() => token);
  useAuthStore.setState({
    token,
    isAuthenticated: true,
    isSessionReady: true,
    user: { id: userId, username: 'admin', email: '', role: 'admin', customerId: 'demo', customerName: 'Démo', lastLogin: new Date().toISOString() },
  });
  await preloadAllStores({ id: userId });
  createRoot(document.getElementById('root')!).render(<UserConfigTransferPanel tool={{ key: 'userConfigTransfer' }} />);
}

const userConfigHarness = {
  signIn,
  getStoreByName,
  filters: () => useUserFilterPreferencesStore.getState(),
  views: () => useUserListPreferencesStore.getState(),
  saveUserConfiguration,
};

declare global {
  interface Window {
    userConfigHarness: typeof userConfigHarness;
    userConfigHarnessReady: Promise<unknown>;
  }
}

window.userConfigHarness = userConfigHarness;
window.userConfigHarnessReady = Promise.all([loadCore(), initI18n(i18next, { lng: 'fr' })]);
