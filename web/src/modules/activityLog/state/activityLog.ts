import { getDetachedIndex } from '../../windows/state/currentWindow';
import { createActivityLog } from './createActivityLog';

/** This window's action log. */
export const activityLog = createActivityLog({ slot: getDetachedIndex });
