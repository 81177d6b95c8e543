// The page's data layer in Chromium, for end-to-end tests and benchmarks: it loads the
// WebAssembly core and hands the data layer's modules to the test through `window`.
import { loadCore } from '../../src/core/loadCore';
import { getApiActionService } from '../../src/data/actions/getApiActionService';
import { toUcaOutcome } from '../../src/data/actions/toUcaOutcome';
import { toUcaOutcomePendingRoute } from '../../src/data/actions/toUcaOutcomePendingRoute';
import { fetchAllPages } from '../../src/data/loading/fetchAllPages';
import { preloadAllStores } from '../../src/data/preload/preloadAllStores';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import { toastSink } from '../../src/data/feedback/toastSink';
import { sessionLink } from '../../src/data/transport/sessionLink';

const toasts: unknown[] = [];
toastSink.install((t) => toasts.push(t));

const dataLayer = { getStoreByName, fetchAllPages, preloadAllStores, sessionLink, toasts, getApiActionService, toUcaOutcome, toUcaOutcomePendingRoute };

declare global {
  interface Window {
    dataLayer: typeof dataLayer;
    dataLayerReady: Promise<void>;
  }
}

window.dataLayer = dataLayer;
window.dataLayerReady = loadCore();
