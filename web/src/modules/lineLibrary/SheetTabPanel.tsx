import type { ReactNode } from 'react';

/**
 * One tab's content in a side panel: nothing while another tab is active, unless `keepMounted`
 * keeps it made and hidden (a costly content shown at once when its tab is chosen).
 */
export function SheetTabPanel({
  tabKey,
  isActive,
  keepMounted = false,
  children,
  fullHeight = false,
}: {
  tabKey: string;
  isActive: boolean;
  keepMounted?: boolean;
  children?: ReactNode;
  fullHeight?: boolean;
}) {
  if (!isActive && !keepMounted) return null;
  return (
    <div
      data-tab={isActive ? tabKey : undefined}
      hidden={!isActive}
      className={`${isActive ? 'flex' : 'hidden'} ${fullHeight ? 'h-full min-h-0 flex-col p-3' : 'h-full min-h-0 flex-col gap-3 overflow-y-auto p-3'}`}
      style={fullHeight ? undefined : { scrollbarGutter: 'stable' }}
    >
      {children}
    </div>
  );
}
