import type { EntityRecord } from '../../../core/coreTypes';
import { MODAL_LAYER_CLASS } from '../../../kit/dialogs/MODAL_LAYER_CLASS';
import { mountDetachedRoot } from '../../../kit/dialogs/mountDetachedRoot';
import type { WorkCompletionValues } from '../utils/WorkCompletionValues';
import { WorkCompletionDialog } from './WorkCompletionDialog';

/** Opens the work-completion dialog on the page body; resolves its values, or null when cancelled. */
export function openWorkCompletionDialog(quotation: EntityRecord): Promise<WorkCompletionValues | null> {
  return new Promise((resolve) => {
    mountDetachedRoot(
      (close) => (
        <WorkCompletionDialog
          quotation={quotation}
          onConfirm={(values) => {
            close();
            resolve(values);
          }}
          onCancel={() => {
            close();
            resolve(null);
          }}
        />
      ),
      MODAL_LAYER_CLASS,
    );
  });
}
