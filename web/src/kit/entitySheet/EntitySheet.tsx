import { type ReactNode, useRef } from 'react';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { AccessLevel } from '../form/AccessLevel';
import { flushPendingEdits } from '../form/flushPendingEdits';
import { FormProvider } from '../form/FormProvider';
import { SheetContextProvider } from '../form/SheetContextProvider';
import { translateAccessReason } from '../form/translateAccessReason';
import { useActionAccess } from '../form/useActionAccess';
import { BaseSheet } from '../sheet/BaseSheet';
import { useCurrentTabId } from '../sheet/useCurrentTabId';
import type { BannerActionButton } from './BannerActionButton';
import type { SheetBadge } from './SheetBadge';
import { SheetBanner } from './SheetBanner';
import { SheetBannerActions, type SheetBannerActionsProps } from './SheetBannerActions';
import { SheetConflictNotice, useTreeConflicts } from './sheetConflicts';
import { DRAWER_CLOSED_HEIGHT, SheetBottomDrawer } from './SheetBottomDrawer';
import type { SheetBottomDrawerConfig } from './SheetBottomDrawerConfig';
import type { SheetTabDef } from './SheetTabDef';
import { SheetTabPanels } from './SheetTabPanels';
import type { StandardSheetAction } from './StandardSheetAction';
import { useEntitySheetTabs } from './useEntitySheetTabs';
import { useEventCallback } from './useEventCallback';
import { useMarkedForDeletion } from './useMarkedForDeletion';

export interface EntitySheetProps {
  endpoint: string;
  entityId: string;
  /** The entity's display name ("Client"), used in the action tooltips. */
  entityType: string;
  title?: string;
  subtitle?: ReactNode;
  badges?: readonly SheetBadge[];
  headerContent?: ReactNode;
  standardActions?: readonly StandardSheetAction[];
  customActions?: readonly BannerActionButton[];
  onPrint?: () => void;
  onRefresh?: () => void;
  isRefreshing?: boolean;
  /** The sheet's save (`useSheet`'s). */
  save?: () => unknown;
  isSaving?: boolean;
  /** Followed from the store when not given. */
  isMarkedForDeletion?: boolean;
  tabs?: readonly SheetTabDef[];
  defaultTab?: string;
  onTabChange?: (id: string) => void;
  children?: ReactNode;
  /**
   * An access-namespace key saying why the session may not change this record at all (its
   * role): every field is then read only, and the reason is shown under the banner.
   */
  readOnlyReasonKey?: string;
  /** Default true. */
  scrollable?: boolean;
  bottomDrawer?: SheetBottomDrawerConfig;
}

const NO_TABS: readonly SheetTabDef[] = Object.freeze([]);
const DELETION_PENDING = 'locks.common.suppressionEnAttente';

/**
 * The frame of a record's sheet: banner, content and optional bottom drawer, under a sheet
 * context whose access makes every field read-only while the record may not be updated or is
 * marked for deletion (the banner stays usable then, so the deletion can be saved or undone).
 */
export function EntitySheet(props: EntitySheetProps) {
  const { endpoint, entityId } = props;
  // The banner would refuse such an endpoint; it is refused before any lock is asked about it.
  if (!getStoreByName(endpoint)) throw new Error(`SheetBanner: store introuvable pour "${endpoint}"`);
  // The outer context names the record, so that the locks read below count as inside its own
  // sheet (child collections loaded); the inner one carries the access they decide.
  return (
    <SheetContextProvider endpoint={endpoint} entityId={entityId}>
      <SheetFrame {...props} />
    </SheetContextProvider>
  );
}

function SheetFrame({
  endpoint,
  entityId,
  entityType,
  title,
  subtitle,
  badges,
  headerContent,
  standardActions,
  customActions,
  onPrint,
  onRefresh,
  isRefreshing,
  save,
  isSaving = false,
  isMarkedForDeletion,
  tabs = NO_TABS,
  defaultTab,
  onTabChange,
  children,
  scrollable = true,
  bottomDrawer,
  readOnlyReasonKey,
}: EntitySheetProps) {
  const store = getStoreByName(endpoint);
  const followed = useMarkedForDeletion(store, entityId);
  const marked = isMarkedForDeletion ?? followed;
  const refused = readOnlyReasonKey !== undefined;
  const update = useActionAccess(endpoint, 'update', entityId, refused, readOnlyReasonKey);
  const isReadOnly = update.level !== AccessLevel.Modify;
  const access = useActionAccess(endpoint, 'update', entityId, marked || refused, marked ? DELETION_PENDING : readOnlyReasonKey);
  const refusal = refused ? translateAccessReason(readOnlyReasonKey) : undefined;
  const tabId = useCurrentTabId();
  const { bannerTabProps, panelProps } = useEntitySheetTabs(tabs, defaultTab, onTabChange);
  const conflicts = useTreeConflicts(endpoint, entityId);
  const container = useRef<HTMLDivElement>(null);
  const banner = useRef<HTMLDivElement>(null);
  const body = useRef<HTMLDivElement>(null);

  // The banner's save button and Ctrl+S: the edit in progress is committed first.
  const doSave = useEventCallback(() => {
    flushPendingEdits(tabId);
    void save?.();
  });
  const onSave = save ? doSave : undefined;
  const shortcut = standardActions === undefined || standardActions.includes('save');
  const hasTabs = tabs.length > 0;

  // The banner's actions, also handed to the drawer's handle while it covers the banner.
  const actionProps: SheetBannerActionsProps = {
    entityType,
    endpoint,
    itemId: entityId,
    title,
    standardActions,
    customActions,
    onPrint,
    onSave,
    onRefresh,
    isReadOnly,
    isSaving,
    isRefreshing,
  };

  // The drawer's handle, while it covers the banner, shows the banner's actions and its line
  // about other users' values.
  const bannerActions = <SheetBannerActions {...actionProps} fit />;
  const handleActions =
    conflicts.length > 0 ? (
      <div className="flex min-w-0 items-center gap-2">
        <SheetConflictNotice conflicts={conflicts} compact />
        {bannerActions}
      </div>
    ) : (
      bannerActions
    );

  return (
    <SheetContextProvider endpoint={endpoint} entityId={entityId} access={access}>
      <div ref={container} className="relative h-full" data-entity-sheet={`${endpoint}-${entityId}`} data-read-only={isReadOnly || undefined}>
        <BaseSheet
          banner={
            <div ref={banner} className="mb-3 shrink-0">
              <SheetBanner
                {...actionProps}
                subtitle={subtitle}
                badges={badges}
                headerContent={headerContent}
                tabs={hasTabs ? bannerTabProps.tabs : undefined}
                activeTab={bannerTabProps.activeTab}
                onTabChange={bannerTabProps.onTabChange}
              />
              {refusal && (
                <p role="note" className="mt-1 truncate text-xs text-warning" title={refusal} data-sheet-refusal>
                  {refusal}
                </p>
              )}
              {conflicts.length > 0 && <SheetConflictNotice conflicts={conflicts} />}
            </div>
          }
          scrollable={scrollable}
          markedForDeletion={marked}
          onSave={shortcut && onSave ? onSave : undefined}
          saveDisabled={isReadOnly || isSaving}
          bottomInset={bottomDrawer ? Math.max(0, (bottomDrawer.closedHeight ?? DRAWER_CLOSED_HEIGHT) - 32) : 0}
          bodyRef={body}
        >
          {hasTabs ? (
            <SheetTabPanels {...panelProps} />
          ) : (
            <FormProvider storeName={endpoint} itemId={entityId}>
              {children}
            </FormProvider>
          )}
        </BaseSheet>
        {bottomDrawer && (
          <SheetBottomDrawer config={bottomDrawer} container={container} banner={banner} covered={body} markedForDeletion={marked} bannerActions={handleActions} />
        )}
      </div>
    </SheetContextProvider>
  );
}
