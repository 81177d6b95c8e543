import { mountDetachedRoot } from '../../../kit/dialogs/mountDetachedRoot';
import { MODAL_LAYER_CLASS } from '../../../kit/dialogs/MODAL_LAYER_CLASS';
import { CollectiveCampaignModal } from './CollectiveCampaignModal';
import { CollectivePeriodicModal } from './CollectivePeriodicModal';

/** Opens the one-off campaign planning dialog, empty. */
export function openCollectiveCampaignModal(): void {
  mountDetachedRoot((close) => <CollectiveCampaignModal onClose={close} />, MODAL_LAYER_CLASS);
}

/** Opens the periodic planning dialog of collective contracts, empty. */
export function openCollectivePeriodicModal(): void {
  mountDetachedRoot((close) => <CollectivePeriodicModal onClose={close} />, MODAL_LAYER_CLASS);
}
