import { Plus, Trash2 } from 'lucide-react';
import type { RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import type { BoardIconSize } from '../../userConfig/state/NavigationBoardLayout';
import { BoardMenu } from './BoardMenu';

const SIZES: BoardIconSize[] = ['small', 'normal', 'large'];
const MAX_PAGES = 3;

/** "Réglages du tableau": the pages (select, delete, add) and the icon size. */
export function BoardSettingsMenu({
  trigger,
  pageCount,
  activePageIndex,
  iconSize,
  onSelectPage,
  onDeletePage,
  onAddPage,
  onIconSize,
  onClose,
}: {
  trigger: RefObject<HTMLElement | null>;
  pageCount: number;
  activePageIndex: number;
  iconSize: BoardIconSize;
  onSelectPage: (index: number) => void;
  onDeletePage: (index: number) => void;
  onAddPage: () => void;
  onIconSize: (size: BoardIconSize) => void;
  onClose: () => void;
}) {
  const { t } = useTranslation('navigationBoard');
  return (
    <BoardMenu trigger={trigger} width={240} height={260} onClose={onClose} testId="board-settings-menu">
      <p className="px-2 pb-1 text-xs font-semibold uppercase text-base-content/60">{t('navigationBoard.pages')}</p>
      <ul>
        {Array.from({ length: pageCount }, (_, i) => (
          <li key={i} className="flex items-center gap-1">
            <button
              type="button"
              className={`btn btn-ghost btn-sm flex-1 justify-start ${i === activePageIndex ? 'font-bold' : 'font-normal'}`}
              onClick={() => onSelectPage(i)}
            >
              {t('navigationBoard.page', { n: i + 1 })}
            </button>
            <button
              type="button"
              className="btn btn-ghost btn-sm btn-square"
              title={t('navigationBoard.deletePage')}
              disabled={pageCount <= 1}
              onClick={() => onDeletePage(i)}
              data-testid={`delete-page-${i + 1}`}
            >
              <Trash2 size={14} />
            </button>
          </li>
        ))}
      </ul>
      <button type="button" className="btn btn-ghost btn-sm w-full justify-start" disabled={pageCount >= MAX_PAGES} onClick={onAddPage} data-testid="add-page">
        <Plus size={14} />
        {t('navigationBoard.addPage')}
      </button>
      <p className="mt-2 px-2 pb-1 text-xs font-semibold uppercase text-base-content/60">{t('navigationBoard.iconSize')}</p>
      <div className="join w-full">
        {SIZES.map((size) => (
          <button
            key={size}
            type="button"
            className={`btn join-item btn-sm flex-1 ${size === iconSize ? 'btn-primary' : ''}`}
            onClick={() => onIconSize(size)}
            data-testid={`icon-size-${size}`}
          >
            {t(`navigationBoard.iconSizes.${size}`)}
          </button>
        ))}
      </div>
    </BoardMenu>
  );
}
