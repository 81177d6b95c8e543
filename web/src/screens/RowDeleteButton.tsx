import { Trash2, Undo2 } from 'lucide-react';
import type { EntityStore } from '../data/stores/EntityStore';

export interface RowDeleteButtonProps {
  store: EntityStore;
  id: string;
  isDeleted: boolean;
  deleteTitle: string;
  restoreTitle: string;
  /** Why the row may not be deleted: the button is disabled with it as tooltip. */
  refusal?: string;
}

/** The delete button of a row edited in place: a new row goes away, a stored one is marked for deletion, a marked one comes back. */
export function RowDeleteButton({ store, id, isDeleted, deleteTitle, restoreTitle, refusal }: RowDeleteButtonProps) {
  return (
    <button
      type="button"
      className="btn btn-ghost btn-xs"
      disabled={!isDeleted && refusal !== undefined}
      title={isDeleted ? restoreTitle : (refusal ?? deleteTitle)}
      data-delete-row
      onClick={() => {
        if (isDeleted) store.unmarkForDeletion(id);
        else if (store.isItemCreated(id)) store.revertCreate(id);
        else store.markForDeletion(id);
      }}
    >
      {isDeleted ? <Undo2 className="size-3" aria-hidden /> : <Trash2 className="size-3" aria-hidden />}
    </button>
  );
}
