import { Fragment, type ReactNode, useRef } from 'react';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { CARD_CLASS } from '../sheet/CARD_CLASS';
import type { BannerActionButton } from './BannerActionButton';
import type { SheetBadge, SheetBadgeVariant } from './SheetBadge';
import { SheetBannerActions, type SheetBannerActionsProps } from './SheetBannerActions';
import type { SheetTabDef } from './SheetTabDef';
import { SheetTabButtons } from './SheetTabButtons';
import { DEFAULT_STANDARD_ACTIONS } from './StandardSheetAction';
import { useBannerStacking } from './useBannerStacking';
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

/**
 * The banner of a sheet: title, subtitle and badges on the left; tab buttons and actions on
 * the right. Too narrow for one row, it stacks: the title (shortened, its whole text on hover)
 * beside the standard actions, then the middle content, the tab buttons and the commands on the
 * rows below, wrapping as needed, so that nothing is covered and the sheet never scrolls sideways.
 */
export function SheetBanner({ titleContent, subtitle, badges = NO_BADGES, headerContent, tabs, activeTab, onTabChange, ...actions }: SheetBannerProps) {
  const { title, endpoint, itemId, standardActions = DEFAULT_STANDARD_ACTIONS, customActions = NO_ACTIONS } = actions;
  const store = getStoreByName(endpoint);
  if (!store) throw new Error(`SheetBanner: store introuvable pour "${endpoint}"`);
  const marked = useMarkedForDeletion(store, itemId);
  const frameRef = useRef<HTMLDivElement>(null);
  const hasTabs = tabs !== undefined && tabs.length > 0;
  const hasActions = standardActions.length > 0 || customActions.length > 0;
  const stacked = useBannerStacking(frameRef, [tabs, activeTab, customActions, standardActions, title, subtitle, titleContent, badges.length, headerContent !== undefined]);
  const hover = (text: unknown) => (typeof text === 'string' && text !== '' ? text : undefined);

  const left = (
    <div className={`flex min-w-0 items-center gap-4 ${stacked ? 'order-1 flex-1' : ''}`}>
      {/* The name never gives way to the badges: they are clipped first. */}
      <div className={stacked ? 'min-w-0 max-w-full' : 'min-w-[6rem] max-w-[16rem] shrink-0'}>
        <div
          className={`truncate text-sm font-bold ${marked ? 'text-error line-through' : ''}`}
          title={hover(title) ?? hover(titleContent)}
          data-sheet-title=""
          data-marked-for-deletion={marked || undefined}
        >
          {titleContent ?? title}
        </div>
        {subtitle !== undefined && subtitle !== null && subtitle !== '' && (
          <div className={`truncate text-xs ${marked ? 'text-error' : 'text-base-content/75'}`} title={hover(subtitle)} data-sheet-subtitle="">
            {subtitle}
          </div>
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
    <div className={stacked ? 'contents' : 'flex shrink-0 items-center gap-2'}>
      {hasTabs && (
        <div className={stacked ? 'order-5 min-w-0' : ''}>
          <SheetTabButtons tabs={tabs} activeTab={activeTab} onTabChange={(id) => onTabChange?.(id)} />
        </div>
      )}
      {hasTabs && hasActions && !stacked && <div className="divider divider-horizontal mx-0 w-px" />}
      <SheetBannerActions {...actions} stacked={stacked} />
    </div>
  );

  const frame = `${CARD_CLASS} bg-base-200 ${marked ? 'border-error' : ''}`;
  if (stacked)
    return (
      <div ref={frameRef} className={`${frame} flex flex-wrap items-center gap-x-4 gap-y-2`} data-sheet-banner="" data-stacked="">
        <Fragment key="left">{left}</Fragment>
        {/* The row's end: what follows goes on the rows below the title. */}
        <div key="break" className="order-3 h-0 basis-full" aria-hidden="true" />
        {headerContent !== undefined && (
          <div key="header" className="order-4 min-w-0" data-sheet-header="">
            {headerContent}
          </div>
        )}
        <Fragment key="right">{right}</Fragment>
      </div>
    );
  if (headerContent !== undefined)
    return (
      <div ref={frameRef} className={`${frame} grid items-center gap-4`} style={{ gridTemplateColumns: '1fr auto 1fr' }} data-sheet-banner="">
        <Fragment key="left">{left}</Fragment>
        <div key="header" data-sheet-header="">
          {headerContent}
        </div>
        <div className="flex justify-end">{right}</div>
      </div>
    );
  return (
    <div ref={frameRef} className={`${frame} flex items-center justify-between gap-4`} data-sheet-banner="">
      <Fragment key="left">{left}</Fragment>
      <Fragment key="right">{right}</Fragment>
    </div>
  );
}
