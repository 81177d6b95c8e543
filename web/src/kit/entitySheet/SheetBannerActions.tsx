import { Eye, Printer, RefreshCw, Save, Trash2, Undo2 } from 'lucide-react';
import { type RefObject, useLayoutEffect, useRef, useState } from 'react';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { EntityStore } from '../../data/stores/EntityStore';
import { controlsText } from '../dialogs/controlsText';
import { AccessLevel } from '../form/AccessLevel';
import type { AccessResult } from '../form/AccessResult';
import { translateAccessReason } from '../form/translateAccessReason';
import { useActionAccess } from '../form/useActionAccess';
import { ActionSlot } from './ActionSlot';
import { FoldedCommands } from './FoldedCommands';
import type { BannerActionButton } from './BannerActionButton';
import { livePreviewLink } from './livePreviewLink';
import { DEFAULT_STANDARD_ACTIONS, type StandardSheetAction } from './StandardSheetAction';
import { COMMANDS_TO_STANDARD, rowWidth } from './useBannerStacking';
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
export function SheetBannerActions(props: SheetBannerActionsProps & { stacked?: boolean; fit?: boolean }) {
  const { endpoint, itemId, entityType, standardActions = DEFAULT_STANDARD_ACTIONS, customActions = NO_ACTIONS, stacked = false, fit = false } = props;
  const store = getStoreByName(endpoint);
  if (!store) throw new Error(`SheetBannerActions: store introuvable pour "${endpoint}"`);
  const marked = useMarkedForDeletion(store, itemId);
  // The delete lock, read with the banner's read-only state as surface.
  const deletion = useActionAccess(endpoint, 'delete', itemId, props.isReadOnly ?? false);
  const box = useRef<HTMLDivElement>(null);
  const folded = useFoldedCommands(box, fit && customActions.length > 0, customActions.length);
  if (standardActions.length === 0 && customActions.length === 0) return null;
  const t = entityType.toLowerCase();
  const commands = customActions.map((action) => <CustomAction key={action.id} action={action} endpoint={endpoint} itemId={itemId} />);
  // Stacked, the two groups are laid out by the banner itself (this box draws none): the
  // standard actions beside the title, the commands on the row of the tab buttons. Fitted (in
  // the drawer's handle), the commands fold behind one button when the row has no room for them.
  return (
    <div ref={box} className={stacked ? 'contents' : 'flex items-center gap-1'} data-sheet-actions="" onMouseDown={(event) => event.stopPropagation()}>
      {customActions.length > 0 &&
        (folded ? (
          <FoldedCommands>{commands}</FoldedCommands>
        ) : (
          <div className={`flex items-center gap-1 ${stacked ? 'order-6 flex-wrap' : ''}`} data-sheet-commands="">
            {commands}
          </div>
        ))}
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

/** The gap between the handle's items (gap-4), and the room its first item (the record's name) is given. */
const HANDLE_GAP = 16;
const NAME_ROOM = 256;

/**
 * The room the actions have in the drawer's handle: the handle's width less its other items,
 * the first (the record's name) counted up to 16rem.
 */
function roomInRow(box: HTMLElement): number | null {
  const slot = box.closest('[data-handle-banner-actions]')?.parentElement;
  const row = slot?.parentElement;
  if (!slot || !row || row.clientWidth === 0) return null;
  const style = getComputedStyle(row);
  let room = row.clientWidth - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
  const items = [...row.children].filter((child) => child.getBoundingClientRect().width > 0 || child === slot);
  items.forEach((child, at) => {
    if (child === slot) return;
    room -= at === 0 ? Math.min(NAME_ROOM, child.scrollWidth) : child.getBoundingClientRect().width;
  });
  return room - HANDLE_GAP * Math.max(0, items.length - 1);
}

/**
 * Whether the commands must fold behind one button: their row, the divider and the standard
 * actions are wider than the room the row holding them leaves. Their width is read while they
 * are shown, and kept while folded.
 */
function useFoldedCommands(box: RefObject<HTMLDivElement | null>, enabled: boolean, count: number): boolean {
  const [folded, setFolded] = useState(false);
  const commandsWidth = useRef(0);
  // A new set of commands is shown again to be measured.
  const [lastCount, setLastCount] = useState(count);
  if (count !== lastCount) {
    setLastCount(count);
    setFolded(false);
  }
  useLayoutEffect(() => {
    const element = box.current;
    if (!enabled || !element) return;
    const measure = () => {
      const room = roomInRow(element);
      if (room === null) return;
      const row = element.querySelector('[data-sheet-commands]');
      if (row) commandsWidth.current = rowWidth(row);
      const needed = commandsWidth.current + COMMANDS_TO_STANDARD + rowWidth(element.querySelector('[data-sheet-standard]'));
      setFolded((was) => (was ? needed > room - 8 : needed > room));
    };
    measure();
    const row = element.closest('[data-handle-banner-actions]')?.parentElement?.parentElement;
    const observer = typeof ResizeObserver === 'undefined' || !row ? null : new ResizeObserver(measure);
    if (row) observer?.observe(row);
    return () => observer?.disconnect();
  }, [box, enabled, count, folded]);
  return enabled && folded;
}
