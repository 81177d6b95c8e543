import { type ReactNode, type Ref, useEffect, useRef } from 'react';
import { readActiveTabId } from './activeTabIdReader';
import { isSaveShortcut } from './isSaveShortcut';
import { isUnderModalLayer } from './isUnderModalLayer';
import { useCurrentTabId } from './useCurrentTabId';

interface Props {
  banner?: ReactNode;
  children?: ReactNode;
  contentClassName?: string;
  /** The content scrolls vertically (else it clips). Default true. */
  scrollable?: boolean;
  /** Draws the error ring of a record marked for deletion. */
  markedForDeletion?: boolean;
  /** Installs the Ctrl+S / Cmd+S shortcut. */
  onSave?: () => void;
  /** The shortcut is still taken from the browser, but saves nothing. */
  saveDisabled?: boolean;
  /** Extra room under the content, in pixels. */
  bottomInset?: number;
  /** The card's body (the banner and the content), for a drawer that covers it. */
  bodyRef?: Ref<HTMLDivElement>;
}

/**
 * The frame of every sheet: a card holding the banner and the content area, and the save
 * shortcut. Ctrl+S (Cmd+S) saves only the sheet of the active workspace tab (or a sheet
 * outside the workspace), and is left alone, not prevented, while a full-window modal that
 * does not hold the sheet is open.
 */
export function BaseSheet({
  banner,
  children,
  contentClassName = '',
  scrollable = true,
  markedForDeletion = false,
  onSave,
  saveDisabled = false,
  bottomInset = 0,
  bodyRef,
}: Props) {
  const tabId = useCurrentTabId();
  const frame = useRef<HTMLDivElement>(null);
  const latest = useRef({ onSave, saveDisabled, tabId });
  latest.current = { onSave, saveDisabled, tabId };
  const hasSave = onSave !== undefined;

  useEffect(() => {
    if (!hasSave) return;
    const onKeyDown = (event: KeyboardEvent) => {
      const { onSave: save, saveDisabled: disabled, tabId: ownTab } = latest.current;
      if (ownTab !== null) {
        const active = readActiveTabId();
        if (active !== undefined && active !== ownTab) return;
      }
      if (!isSaveShortcut(event)) return;
      if (isUnderModalLayer(frame.current)) return;
      event.preventDefault();
      if (disabled || !save) return;
      save();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [hasSave]);

  return (
    <div className="h-full bg-base-200 p-4" data-sheet-tab={tabId ?? undefined}>
      <div className="h-full bg-base-100">
        <div
          ref={frame}
          className={`card h-full shadow-lg ${markedForDeletion ? 'ring-2 ring-inset ring-error' : ''}`}
          data-marked-for-deletion={markedForDeletion || undefined}
        >
          <div ref={bodyRef} className="card-body flex h-full min-h-0 flex-col p-4">
            {banner}
            <div
              className={`min-h-0 flex-1 ${scrollable ? 'overflow-y-auto [scrollbar-gutter:stable]' : 'overflow-hidden'} ${contentClassName}`}
              style={{ paddingBottom: (scrollable ? 12 : 0) + bottomInset }}
            >
              {children}
            </div>
          </div>
        </div>
      </div>
    </div>
  );
}
