import { activityLog } from './activityLog';

/** The action log of this window as a reactive store (`entries`, `push`, `merge`, `hydrate`, `clear`, `clearLocal`). */
export const useActivityLogStore = activityLog.store;
