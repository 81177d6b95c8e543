import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { ClientModalFrame } from '../clients/ClientModalFrame';

export interface SelectionEntry {
  id: string;
  label: string;
  sublabel?: string;
}

export interface AppointmentSelectionModalProps {
  title: string;
  entries: readonly SelectionEntry[];
  multiple?: boolean;
  isLoading?: boolean;
  emptyText?: string;
  initialSelectedIds?: readonly string[];
  onConfirm: (ids: string[]) => void;
  onClose: () => void;
}

/** A list to choose from, ticked (several) or as radios (one); confirmed with the choice in the order it was made. */
export function AppointmentSelectionModal({ title, entries, multiple = true, isLoading = false, emptyText, initialSelectedIds, onConfirm, onClose }: AppointmentSelectionModalProps) {
  const { t } = useTranslation('appointmentSheet');
  const [chosen, setChosen] = useState<string[]>([...(initialSelectedIds ?? [])]);
  const initialKey = (initialSelectedIds ?? []).join(',');
  useEffect(() => setChosen(initialKey === '' ? [] : initialKey.split(',')), [initialKey]);
  const toggle = (id: string) =>
    setChosen((c) => (multiple ? (c.includes(id) ? c.filter((x) => x !== id) : [...c, id]) : [id]));
  return (
    <ClientModalFrame
      title={title}
      closeLabel={t('modal.cancel')}
      onClose={onClose}
      testId="appointment-selection-modal"
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('modal.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={isLoading || chosen.length === 0} onClick={() => onConfirm(chosen)}>
            {t('modal.confirm')}
          </button>
        </>
      }
    >
      {isLoading ? (
        <p className="text-sm">{t('modal.loading')}</p>
      ) : entries.length === 0 ? (
        <p className="text-sm text-base-content/60">{emptyText ?? t('modal.empty')}</p>
      ) : (
        <ul className="flex flex-col gap-1">
          {entries.map((e) => (
            <li key={e.id}>
              <label className="flex cursor-pointer items-start gap-2 rounded p-1 hover:bg-base-200">
                <input
                  type={multiple ? 'checkbox' : 'radio'}
                  className={multiple ? 'checkbox checkbox-sm' : 'radio radio-sm'}
                  checked={chosen.includes(e.id)}
                  onChange={() => toggle(e.id)}
                  data-selection-entry={e.id}
                />
                <span className="flex flex-col">
                  <span className="text-sm">{e.label}</span>
                  {e.sublabel && <span className="text-xs text-base-content/60">{e.sublabel}</span>}
                </span>
              </label>
            </li>
          ))}
        </ul>
      )}
    </ClientModalFrame>
  );
}
