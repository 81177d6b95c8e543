// The context menu of a tab: close, close the others, favourite, and the windows it can move to.
import { Star, X, XCircle, AppWindow } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { isDetachedWindow, getWindowSlots } from '../../modules/windows/state/currentWindow';
import type { MoveTarget } from '../../modules/windows/utils/MoveTarget';
import { resolveTabComponent } from '../../modules/tabs/utils/tabRegistry';

export interface TabContextMenuProps {
  x: number;
  y: number;
  tabId: string;
  isFavorite: boolean;
  onClose(): void;
  onCloseTab(): void;
  onCloseOthers(): void;
  onAddFavorite(): void;
  onRemoveFavorite(): void;
  onMove(target: MoveTarget): void;
}

interface Target {
  target: MoveTarget;
  label: string;
}

export function TabContextMenu(props: TabContextMenuProps) {
  const { t } = useTranslation('tabs');
  const [targets, setTargets] = useState<Target[]>([]);
  useEffect(() => {
    let live = true;
    void getWindowSlots()
      .then((slots) => {
        const list: Target[] = [];
        if (slots.main && isDetachedWindow()) list.push({ target: { kind: 'main' }, label: t('contextMenu.moveToMain') });
        for (const index of slots.detached)
          list.push({ target: { kind: 'detached', index }, label: t('contextMenu.moveToWindow', { number: index + 1 }) });
        if (slots.canCreate) list.push({ target: { kind: 'new' }, label: t('contextMenu.moveToNew') });
        if (live) setTargets(list);
      })
      .catch(() => live && setTargets([]));
    const escape = (e: KeyboardEvent) => e.key === 'Escape' && props.onClose();
    document.addEventListener('keydown', escape);
    return () => {
      live = false;
      document.removeEventListener('keydown', escape);
    };
  }, [props.tabId]); // eslint-disable-line react-hooks/exhaustive-deps
  const resolves = resolveTabComponent(props.tabId) !== null;
  const item = (label: string, icon: React.ReactNode, action: () => void, testId?: string) => (
    <li>
      <button
        type="button"
        className="flex w-full items-center gap-2 px-3 py-1.5 text-left text-sm hover:bg-base-200"
        data-testid={testId}
        onClick={() => {
          action();
          props.onClose();
        }}
      >
        {icon}
        {label}
      </button>
    </li>
  );
  const left = Math.min(props.x, window.innerWidth - 270);
  const top = Math.min(props.y, window.innerHeight - 260);
  return (
    <div className="fixed inset-0 z-[900]" onMouseDown={props.onClose} onContextMenu={(e) => e.preventDefault()}>
      <ul
        className="fixed w-64 rounded-box border border-base-300 bg-base-100 py-1 shadow-xl"
        style={{ left, top }}
        onMouseDown={(e) => e.stopPropagation()}
        role="menu"
        data-testid="tab-context-menu"
      >
        {item(t('contextMenu.close'), <X size={14} />, props.onCloseTab, 'context-close')}
        {item(t('contextMenu.closeOthers'), <XCircle size={14} />, props.onCloseOthers, 'context-close-others')}
        {resolves && (
          <>
            <li className="my-1 border-t border-base-300" />
            {props.isFavorite
              ? item(t('contextMenu.removeFavorite'), <Star size={14} className="fill-warning text-warning" />, props.onRemoveFavorite, 'context-favorite')
              : item(t('contextMenu.addFavorite'), <Star size={14} />, props.onAddFavorite, 'context-favorite')}
          </>
        )}
        {targets.length > 0 && <li className="my-1 border-t border-base-300" />}
        {targets.map((target) => (
          <li key={target.label}>
            <button
              type="button"
              className="flex w-full items-center gap-2 px-3 py-1.5 text-left text-sm hover:bg-base-200"
              onClick={() => props.onMove(target.target)}
            >
              <AppWindow size={14} />
              {target.label}
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}
