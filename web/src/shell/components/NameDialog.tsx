// A small modal asking for a name (a favourite's label): Enter confirms with the trimmed
// text; Escape, the cancel button or a click on the dimmed page cancel.
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';

export interface NameDialogProps {
  title: string;
  initialValue: string;
  confirmLabel: string;
  onConfirm(value: string): void;
  onCancel(): void;
}

export function NameDialog({ title, initialValue, confirmLabel, onConfirm, onCancel }: NameDialogProps) {
  const { t } = useTranslation('tabs');
  const [value, setValue] = useState(initialValue);
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, []);
  return (
    <div className="fixed inset-0 z-[1000] flex items-center justify-center bg-black/40" onMouseDown={onCancel} data-testid="name-dialog">
      <div className="w-80 rounded-box bg-base-100 p-4 shadow-xl" role="dialog" aria-label={title} onMouseDown={(e) => e.stopPropagation()}>
        <h3 className="mb-3 font-semibold">{title}</h3>
        <input
          ref={input}
          className="input input-bordered input-sm w-full"
          value={value}
          onChange={(e) => setValue(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') onConfirm(value.trim());
            else if (e.key === 'Escape') onCancel();
          }}
        />
        <div className="mt-4 flex justify-end gap-2">
          <button type="button" className="btn btn-ghost btn-sm" onClick={onCancel}>
            {t('favorites.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" onClick={() => onConfirm(value.trim())}>
            {confirmLabel}
          </button>
        </div>
      </div>
    </div>
  );
}
