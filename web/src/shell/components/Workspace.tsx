import { type ReactNode, useEffect } from 'react';
import { workspaceMounted } from '../../utils/afterWorkspacePaint';
import { TabBar } from './TabBar';
import { TabContentArea } from './TabContentArea';

/** A window's running content: the tab bar and, below it, the active tab's screen. */
export function Workspace({ leftActions }: { leftActions?: ReactNode }) {
  useEffect(() => workspaceMounted(), []);
  return (
    <div className="flex min-h-0 flex-1 flex-col" data-testid="workspace">
      <TabBar leftActions={leftActions} />
      <TabContentArea />
    </div>
  );
}
