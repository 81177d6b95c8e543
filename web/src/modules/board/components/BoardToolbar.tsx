import { LayoutGrid, Package, Palette, RotateCcw, Search, Settings2, SlidersHorizontal, Trash2, X } from 'lucide-react';
import { type KeyboardEvent, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';

export type BoardMode = 'navigation' | 'configuration';

/**
 * The board's toolbar: the mode switch, the title, the search and one button per page; in
 * configuration mode also the catalogue toggle, the settings and colour menus, removal and reset.
 */
export function BoardToolbar({
  mode,
  onMode,
  query,
  onQuery,
  onSearchKey,
  searchRef,
  pageCount,
  activePageIndex,
  onPage,
  toolboxOpen,
  onToggleToolbox,
  settingsRef,
  onSettings,
  colorRef,
  onColors,
  canColor,
  canRemove,
  onRemove,
  onReset,
}: {
  mode: BoardMode;
  onMode: (mode: BoardMode) => void;
  query: string;
  onQuery: (query: string) => void;
  onSearchKey: (event: KeyboardEvent<HTMLInputElement>) => void;
  searchRef: RefObject<HTMLInputElement | null>;
  pageCount: number;
  activePageIndex: number;
  onPage: (index: number) => void;
  toolboxOpen: boolean;
  onToggleToolbox: () => void;
  settingsRef: RefObject<HTMLButtonElement | null>;
  onSettings: () => void;
  colorRef: RefObject<HTMLButtonElement | null>;
  onColors: () => void;
  canColor: boolean;
  canRemove: boolean;
  onRemove: () => void;
  onReset: () => void;
}) {
  const { t } = useTranslation('navigationBoard');
  const configuring = mode === 'configuration';
  return (
    <div className="flex shrink-0 flex-wrap items-center gap-2 border-b border-base-300 bg-base-100 px-3 py-2" data-testid="board-toolbar">
      <div className="join">
        <button
          type="button"
          className={`btn join-item btn-sm ${configuring ? '' : 'btn-primary'}`}
          onClick={() => onMode('navigation')}
          data-testid="mode-navigation"
        >
          <LayoutGrid size={14} />
          <span className="hidden lg:inline">{t('navigationBoard.modeNavigation')}</span>
        </button>
        <button
          type="button"
          className={`btn join-item btn-sm ${configuring ? 'btn-primary' : ''}`}
          onClick={() => onMode('configuration')}
          data-testid="mode-configuration"
        >
          <SlidersHorizontal size={14} />
          <span className="hidden lg:inline">{t('navigationBoard.modeConfiguration')}</span>
        </button>
      </div>
      <h2 className="mx-1 truncate text-base font-semibold">{t('navigationBoard.title')}</h2>
      <label className="input input-sm w-64">
        <Search size={14} className="text-base-content/50" />
        <input
          ref={searchRef}
          type="search"
          className="grow"
          placeholder={t('navigationBoard.searchPlaceholder')}
          value={query}
          onChange={(e) => onQuery(e.target.value)}
          onKeyDown={onSearchKey}
          data-testid="board-search"
        />
        {query !== '' && (
          <button type="button" className="btn btn-ghost btn-xs btn-circle" title={t('navigationBoard.clearSearch')} onClick={() => onQuery('')}>
            <X size={12} />
          </button>
        )}
      </label>
      <div className="join">
        {Array.from({ length: pageCount }, (_, i) => (
          <button
            key={i}
            type="button"
            className={`btn join-item btn-sm ${i === activePageIndex ? 'btn-active btn-neutral' : ''}`}
            title={t('navigationBoard.page', { n: i + 1 })}
            onClick={() => onPage(i)}
            data-testid={`board-page-${i + 1}`}
          >
            {i + 1}
          </button>
        ))}
      </div>
      {configuring && (
        <div className="ml-auto flex items-center gap-1">
          <button
            type="button"
            className={`btn btn-sm ${toolboxOpen ? 'btn-active' : 'btn-ghost'}`}
            title={t('navigationBoard.toolbox')}
            onClick={onToggleToolbox}
            data-testid="toggle-toolbox"
          >
            <Package size={14} />
            <span className="hidden xl:inline">{t('navigationBoard.toolbox')}</span>
          </button>
          <button ref={settingsRef} type="button" className="btn btn-ghost btn-sm btn-square" title={t('navigationBoard.settings')} onClick={onSettings} data-testid="board-settings">
            <Settings2 size={16} />
          </button>
          <button
            ref={colorRef}
            type="button"
            className="btn btn-ghost btn-sm btn-square"
            title={t('navigationBoard.color')}
            disabled={!canColor}
            onClick={onColors}
            data-testid="board-colors"
          >
            <Palette size={16} />
          </button>
          <button
            type="button"
            className="btn btn-ghost btn-sm btn-square"
            title={t('navigationBoard.remove')}
            disabled={!canRemove}
            onClick={onRemove}
            data-testid="board-remove"
          >
            <Trash2 size={16} />
          </button>
          <button type="button" className="btn btn-ghost btn-sm btn-square" title={t('navigationBoard.reset')} onClick={onReset} data-testid="board-reset">
            <RotateCcw size={16} />
          </button>
        </div>
      )}
    </div>
  );
}
