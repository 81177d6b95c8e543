import type { ReactNode } from 'react';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { CARD_CLASS } from '../sheet/CARD_CLASS';
import type { BannerActionButton } from './BannerActionButton';
import type { SheetBadge, SheetBadgeVariant } from './SheetBadge';
import { SheetBannerActions, type SheetBannerActionsProps } from './SheetBannerActions';
import type { SheetTabDef } from './SheetTabDef';
import { SheetTabButtons } from './SheetTabButtons';
import { DEFAULT_STANDARD_ACTIONS } from './StandardSheetAction';
import { useMarkedForDeletion } from './useMarkedForDeletion';

export interface SheetBannerProps extends SheetBannerActionsProps {
  /** Drawn instead of the title text. */
  titleContent?: ReactNode;
  subtitle?: ReactNode;
  badges?: readonly SheetBadge[];
  /** Drawn in the middle of the banner, which becomes a three-column grid. */
  headerContent?: ReactNode;
  tabs?: readonly SheetTabDef[];
  activeTab?: string;
  onTabChange?: (id: string) => void;
}

// Full class names, so the style sheet generator finds them.
const DOT: Record<SheetBadgeVariant, string> = {
  info: 'bg-info',
  warning: 'bg-warning',
  success: 'bg-success',
  error: 'bg-error',
  neutral: 'bg-neutral',
  secondary: 'bg-secondary',
  accent: 'bg-accent',
};

const NO_BADGES: readonly SheetBadge[] = Object.freeze([]);
const NO_ACTIONS: readonly BannerActionButton[] = Object.freeze([]);

/** The banner of a sheet: title, subtitle and badges on the left; tab buttons and actions on the right. */
export function SheetBanner({ titleContent, subtitle, badges = NO_BADGES, headerContent, tabs, activeTab, onTabChange, ...actions }: SheetBannerProps) {
  const { title, endpoint, itemId, standardActions = DEFAULT_STANDARD_ACTIONS, customActions = NO_ACTIONS } = actions;
  const store = getStoreByName(endpoint);
  if (!store) throw new Error(`SheetBanner: store introuvable pour "${endpoint}"`);
  const marked = useMarkedForDeletion(store, itemId);
  const hasTabs = tabs !== undefined && tabs.length > 0;
  const hasActions = standardActions.length > 0 || customActions.length > 0;

  const left = (
    <div className="flex min-w-0 items-center gap-4">
      {/* The name never gives way to the badges: they are clipped first. */}
      <div className="min-w-[6rem] max-w-[16rem] shrink-0">
        <div
          className={`truncate text-sm font-bold ${marked ? 'text-error line-through' : ''}`}
          data-sheet-title=""
          data-marked-for-deletion={marked || undefined}
        >
          {titleContent ?? title}
        </div>
        {subtitle !== undefined && subtitle !== null && subtitle !== '' && (
          <div className={`truncate text-xs ${marked ? 'text-error' : 'text-base-content/75'}`}>{subtitle}</div>
        )}
      </div>
      {badges.length > 0 && (
        <div className="grid min-w-0 grid-flow-col grid-rows-2 gap-x-2 gap-y-0.5 overflow-hidden">
          {badges.map((badge, at) => (
            <span key={at} className="badge badge-xs gap-1 whitespace-nowrap" data-sheet-badge={badge.variant ?? 'neutral'}>
              <span className={`inline-block h-1.5 w-1.5 rounded-full ${DOT[badge.variant ?? 'neutral']}`} />
              {badge.content ?? badge.text}
            </span>
          ))}
        </div>
      )}
    </div>
  );

  const right = (
    <div className="flex shrink-0 items-center gap-2">
      {hasTabs && <SheetTabButtons tabs={tabs} activeTab={activeTab} onTabChange={(id) => onTabChange?.(id)} />}
      {hasTabs && hasActions && <div className="divider divider-horizontal mx-0 w-px" />}
      <SheetBannerActions {...actions} />
    </div>
  );

  const frame = `${CARD_CLASS} bg-base-200 ${marked ? 'border-error' : ''}`;
  if (headerContent !== undefined)
    return (
      <div className={`${frame} grid items-center gap-4`} style={{ gridTemplateColumns: '1fr auto 1fr' }} data-sheet-banner="">
        {left}
        <div>{headerContent}</div>
        <div className="flex justify-end">{right}</div>
      </div>
    );
  return (
    <div className={`${frame} flex items-center justify-between gap-4`} data-sheet-banner="">
      {left}
      {right}
    </div>
  );
}
