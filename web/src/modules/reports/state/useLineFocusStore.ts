import { pagePlatform } from '../../windows/state/pagePlatform';
import { createLineFocusStore } from './createLineFocusStore';

/** The live preview's requests that a document's sheet focus a line, shared by every window. */
export const useLineFocusStore = createLineFocusStore(pagePlatform);
