import { pagePlatform } from '../../windows/state/pagePlatform';
import { createLivePreviewTargetStore } from './createLivePreviewTargetStore';

/** The target of the live preview, shared by every window of the application. */
export const useLivePreviewTargetStore = createLivePreviewTargetStore(pagePlatform);
