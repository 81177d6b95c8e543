import { Eye, Printer, RefreshCw, Save, Trash2, Undo2 } from 'lucide-react';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { EntityStore } from '../../data/stores/EntityStore';
import { controlsText } from '../dialogs/controlsText';
import { AccessLevel } from '../form/AccessLevel';
import type { AccessResult } from '../form/AccessResult';
import { translateAccessReason } from '../form/translateAccessReason';
import { useActionAccess } from '../form/useActionAccess';
import { ActionSlot } from './ActionSlot';
import type { BannerActionButton } from './BannerActionButton';
import { livePreviewLink } from './livePreviewLink';
import { DEFAULT_STANDARD_ACTIONS, type StandardSheetAction } from './StandardSheetAction';
import { useMarkedForDeletion } from './useMarkedForDeletion';

export interface SheetBannerActionsProps {
  /** The entity's display name ("Client"), lower-cased in the tooltips. */
  entityType: string;
  endpoint: string;
  itemId?: string;
  /** The sheet's title, for the live preview's tab. */
  title?: string;
  standardActions?: readonly StandardSheetAction[];
  customActions?: readonly BannerActionButton[];
  onPrint?: () => void;
  onSave?: () => void;
  onRefresh?: () => void;
  isReadOnly?: boolean;
  isSaving?: boolean;
  isRefreshing?: boolean;
}

const NO_ACTIONS: readonly BannerActionButton[] = Object.freeze([]);

function CustomAction({ action, endpoint, itemId }: { action: BannerActionButton; endpoint: string; itemId: string | undefined }) {
  // A command is governed by its own locks only: the sheet's read-only state is not passed.
  const access = useActionAccess(endpoint, action.id, itemId);
  if (access.level === AccessLevel.None) return null;
  const locked = access.level !== AccessLevel.Modify;
  return (
    <ActionSlot
      name={action.id}
      icon={action.icon}
      title={action.title}
      reason={locked ? translateAccessReason(access.reasonKey) : undefined}
      tone="btn-ghost"
      label={action.label}
      disabled={locked || action.disabled === true}
      onClick={action.onClick}
    />
  );
}

function StandardAction({
  action,
  store,
  props,
  t,
  marked,
  deletion,
}: {
  action: StandardSheetAction;
  store: EntityStore;
  props: SheetBannerActionsProps;
  t: string;
  marked: boolean;
  deletion: AccessResult;
}) {
  const { endpoint, itemId, title = '', onPrint, onSave, onRefresh, isReadOnly = false, isSaving = false, isRefreshing = false } = props;
  const text = (key: string, values?: Record<string, unknown>) => controlsText(`sheet.${key}`, { entity: t, ...values });
  switch (action) {
    case 'preview': {
      const preview = livePreviewLink();
      const enabled = itemId !== undefined && itemId !== '' && preview.getEntityTemplates(endpoint).length > 0;
      return (
        <ActionSlot
          name="preview"
          icon={Eye}
          title={text('preview')}
          tone="btn-error btn-outline"
          disabled={!enabled}
          onClick={() => itemId && preview.openEntityLivePreview(endpoint, itemId, title)}
        />
      );
    }
    case 'print':
      return onPrint ? <ActionSlot name="print" icon={Printer} title={text('print')} tone="btn-ghost" onClick={onPrint} /> : null;
    case 'refresh':
      return onRefresh ? (
        <ActionSlot name="refresh" icon={RefreshCw} title={text('refresh')} tone="btn-ghost" disabled={isRefreshing} loading={isRefreshing} onClick={onRefresh} />
      ) : null;
    case 'save':
      return onSave ? (
        <ActionSlot
          name="save"
          icon={Save}
          title={text(marked ? 'saveDeletion' : 'save')}
          tone={marked ? 'btn-error' : 'btn-success'}
          disabled={isReadOnly}
          loading={isSaving}
          onClick={onSave}
        />
      ) : null;
    case 'revert':
      return (
        <ActionSlot
          name="revert"
          icon={Undo2}
          title={text('revert')}
          tone="btn-warning"
          disabled={isReadOnly}
          onClick={() => itemId && store.revertItem(itemId)}
        />
      );
    case 'delete': {
      const locked = deletion.level !== AccessLevel.Modify;
      return (
        <ActionSlot
          name="delete"
          icon={Trash2}
          title={text('delete')}
          reason={locked ? translateAccessReason(deletion.reasonKey) : undefined}
          tone="btn-error btn-outline"
          disabled={isReadOnly || marked || locked}
          onClick={() => itemId && store.markForDeletion(itemId)}
        />
      );
    }
    default:
      return null;
  }
}

/**
 * The action buttons of a sheet banner: the sheet's own commands (each governed by its own
 * locks), a divider, then the standard actions in the order asked. Save and revert do not
 * wait for unsaved changes: they are enabled whenever the sheet may be updated. Deleting only
 * marks the record; the next save sends the deletion (a record never saved is dropped at once).
 */
export function SheetBannerActions(props: SheetBannerActionsProps & { stacked?: boolean }) {
  const { endpoint, itemId, entityType, standardActions = DEFAULT_STANDARD_ACTIONS, customActions = NO_ACTIONS, stacked = false } = props;
  const store = getStoreByName(endpoint);
  if (!store) throw new Error(`SheetBannerActions: store introuvable pour "${endpoint}"`);
  const marked = useMarkedForDeletion(store, itemId);
  // The delete lock, read with the banner's read-only state as surface.
  const deletion = useActionAccess(endpoint, 'delete', itemId, props.isReadOnly ?? false);
  if (standardActions.length === 0 && customActions.length === 0) return null;
  const t = entityType.toLowerCase();
  // Stacked, the two groups are laid out by the banner itself (this box draws none): the
  // standard actions beside the title, the commands on the row of the tab buttons.
  return (
    <div className={stacked ? 'contents' : 'flex items-center gap-1'} data-sheet-actions="" onMouseDown={(event) => event.stopPropagation()}>
      {customActions.length > 0 && (
        <div className={`flex items-center gap-1 ${stacked ? 'order-6 flex-wrap' : ''}`} data-sheet-commands="">
          {customActions.map((action) => (
            <CustomAction key={action.id} action={action} endpoint={endpoint} itemId={itemId} />
          ))}
        </div>
      )}
      {!stacked && customActions.length > 0 && standardActions.length > 0 && <div className="divider divider-horizontal mx-0.5 w-px" />}
      {standardActions.length > 0 && (
        <div className={`flex shrink-0 items-center gap-1 ${stacked ? 'order-2' : ''}`} data-sheet-standard="">
          {standardActions.map((action) => (
            <StandardAction key={action} action={action} store={store} props={props} t={t} marked={marked} deletion={deletion} />
          ))}
        </div>
      )}
    </div>
  );
}
