import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { PeriodicGenerationModal } from './PeriodicGenerationModal';

/** Opens the periodic planning dialog, for one client's devices or, without one, for every client of an agency. */
export function openPeriodicGenerationModal(options: { clientId?: string } = {}): void {
  mountDetachedRoot((close) => <PeriodicGenerationModal clientId={options.clientId} onClose={close} />, MODAL_LAYER_CLASS);
}
