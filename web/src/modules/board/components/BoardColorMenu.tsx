import { Ban } from 'lucide-react';
import type { RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import { BoardMenu } from './BoardMenu';

const THEME_COLORS = ['primary', 'secondary', 'accent', 'info', 'success', 'warning', 'error', 'neutral'] as const;

/** The background colours of the checked items: the eight theme colours, a custom colour, or none. */
export function BoardColorMenu({
  trigger,
  onColor,
  onClose,
}: {
  trigger: RefObject<HTMLElement | null>;
  onColor: (color: string | null) => void;
  onClose: () => void;
}) {
  const { t } = useTranslation('navigationBoard');
  return (
    <BoardMenu trigger={trigger} width={232} height={140} onClose={onClose} testId="board-color-menu">
      <div className="grid grid-cols-8 gap-1">
        {THEME_COLORS.map((c) => (
          <button
            key={c}
            type="button"
            className="h-6 w-6 rounded-md border border-base-300"
            style={{ background: `var(--color-${c})` }}
            title={t(`navigationBoard.colors.${c}`)}
            onClick={() => onColor(c)}
            data-color={c}
          />
        ))}
      </div>
      <label className="mt-2 flex cursor-pointer items-center gap-2 rounded-md px-1 py-1 text-sm hover:bg-base-200">
        <input type="color" className="h-6 w-8 cursor-pointer" onChange={(e) => onColor(e.target.value)} data-testid="custom-color" />
        {t('navigationBoard.customColor')}
      </label>
      <button type="button" className="btn btn-ghost btn-sm w-full justify-start" onClick={() => onColor(null)} data-testid="no-color">
        <Ban size={14} />
        {t('navigationBoard.noColor')}
      </button>
    </BoardMenu>
  );
}
