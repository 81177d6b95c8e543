import { FolderOpen, X } from 'lucide-react';
import { type PointerEvent as ReactPointerEvent, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useOutsidePress } from '../../../kit/popup/useOutsidePress';
import type { BoardIconSize } from '../../userConfig/state/NavigationBoardLayout';
import { placeBoxPopover } from '../utils/placeBoxPopover';
import { ModuleTile } from './ModuleTile';

/**
 * The popover of a box in navigation mode: its editable name, "open every module", and its
 * modules, each opened by a click or dragged out onto the board.
 */
export function BoxPopover({
  boxId,
  anchor,
  label,
  placeholder,
  modules,
  iconSize,
  titleOf,
  onRename,
  onOpen,
  onOpenAll,
  onDragModule,
  onClose,
}: {
  boxId: string;
  anchor: HTMLElement;
  label: string;
  placeholder: string;
  modules: readonly string[];
  iconSize: BoardIconSize;
  titleOf: (tabId: string) => string;
  onRename: (label: string) => void;
  onOpen: (tabId: string) => void;
  onOpenAll: () => void;
  onDragModule: (event: ReactPointerEvent<HTMLDivElement>, tabId: string) => void;
  onClose: () => void;
}) {
  const { t } = useTranslation('navigationBoard');
  const ref = useRef<HTMLDivElement>(null);
  const [name, setName] = useState(label);
  useEffect(() => setName(label), [label]);
  useOutsidePress(true, [ref], onClose);
  useEffect(() => {
    const key = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !(event.target instanceof HTMLInputElement)) onClose();
    };
    window.addEventListener('keydown', key);
    return () => window.removeEventListener('keydown', key);
  }, [onClose]);

  const rect = anchor.getBoundingClientRect();
  const place = placeBoxPopover(rect, { width: window.innerWidth, height: window.innerHeight });
  const commit = () => {
    const next = name.trim();
    if (next !== label) onRename(next);
  };

  return (
    <div
      ref={ref}
      className="fixed z-[60] flex w-[360px] flex-col rounded-xl border border-base-300 bg-base-100 shadow-xl"
      style={{
        left: place.left,
        maxHeight: place.maxHeight,
        ...(place.downwards ? { top: place.top } : { bottom: window.innerHeight - place.top }),
      }}
      data-box-drop={boxId}
      data-testid="box-popover"
    >
      <span
        className={`absolute h-3 w-3 rotate-45 border-base-300 bg-base-100 ${place.downwards ? '-top-1.5 border-l border-t' : '-bottom-1.5 border-b border-r'}`}
        style={{ left: place.arrowLeft - 6 }}
      />
      <div className="flex items-center gap-2 border-b border-base-300 p-2">
        <input
          className="input input-sm input-ghost min-w-0 flex-1 font-medium"
          value={name}
          placeholder={placeholder}
          title={t('navigationBoard.boxName')}
          onChange={(e) => setName(e.target.value)}
          onBlur={commit}
          onKeyDown={(e) => {
            if (e.key === 'Enter') commit();
            if (e.key === 'Escape') {
              e.stopPropagation();
              setName(label);
            }
          }}
          data-testid="box-name"
        />
        <button
          type="button"
          className="btn btn-ghost btn-sm btn-square"
          title={t('navigationBoard.openAllBox')}
          disabled={modules.length === 0}
          onClick={onOpenAll}
          data-testid="box-open-all"
        >
          <FolderOpen size={16} />
        </button>
        <button type="button" className="btn btn-ghost btn-sm btn-square" title={t('navigationBoard.close')} onClick={onClose}>
          <X size={16} />
        </button>
      </div>
      <div className="min-h-0 overflow-y-auto p-2">
        {modules.length === 0 ? (
          <p className="p-4 text-center text-sm text-base-content/60">{t('navigationBoard.emptyBox')}</p>
        ) : (
          <div className="grid grid-cols-3 gap-1">
            {modules.map((id) => (
              <div key={id} className="h-[88px]">
                <ModuleTile
                  tabId={id}
                  title={titleOf(id)}
                  iconSize={iconSize}
                  onPointerDown={(e) => onDragModule(e, id)}
                  onClick={() => onOpen(id)}
                />
              </div>
            ))}
          </div>
        )}
      </div>
    </div>
  );
}
