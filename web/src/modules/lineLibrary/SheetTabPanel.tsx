import type { ReactNode } from 'react';

/** One tab's content in a side panel: nothing while another tab is active. */
export function SheetTabPanel({ tabKey, isActive, children, fullHeight = false }: { tabKey: string; isActive: boolean; children?: ReactNode; fullHeight?: boolean }) {
  if (!isActive) return null;
  return (
    <div
      data-tab={tabKey}
      className={fullHeight ? 'flex h-full min-h-0 flex-col p-3' : 'flex h-full min-h-0 flex-col gap-3 overflow-y-auto p-3'}
      style={fullHeight ? undefined : { scrollbarGutter: 'stable' }}
    >
      {children}
    </div>
  );
}
