import { FileText, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { MODAL_LAYER_CLASS } from '../../../kit/dialogs/MODAL_LAYER_CLASS';
import { useModalFocus } from '../../../kit/dialogs/useModalFocus';

export interface AddContractLinesModalProps {
  isOpen: boolean;
  contracts: readonly EntityRecord[];
  isLoading?: boolean;
  onConfirm: (contractId: string, includeDevices: boolean) => void;
  onClose: () => void;
  title?: string;
  showIncludeDevices?: boolean;
}

const idOf = (c: EntityRecord) => String(c.Id ?? '');

function Panel({ contracts, isLoading, onConfirm, onClose, title, showIncludeDevices, chosen, setChosen }: AddContractLinesModalProps & { chosen: string | null; setChosen: (id: string) => void }) {
  const { t } = useTranslation('quotationSheet');
  const [includeDevices, setIncludeDevices] = useState(true);
  const panel = useRef<HTMLDivElement>(null);
  useModalFocus(panel, onClose);
  return (
    <div className={MODAL_LAYER_CLASS}>
      <div className="absolute inset-0 bg-black/40" data-dialog-backdrop="" onClick={onClose} />
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-label={title ?? t('contractModal.title')}
        tabIndex={-1}
        data-contract-modal
        className="relative flex max-h-[80vh] w-[32rem] max-w-[95vw] flex-col rounded-lg bg-base-100 p-5 shadow-2xl"
      >
        <div className="mb-3 flex items-center gap-2">
          <FileText className="h-5 w-5 text-success" aria-hidden="true" />
          <h3 className="flex-1 font-bold">{title ?? t('contractModal.title')}</h3>
          <button type="button" className="btn btn-ghost btn-sm" title={t('contractModal.cancel')} aria-label={t('contractModal.cancel')} onClick={onClose}>
            <X className="h-4 w-4" aria-hidden="true" />
          </button>
        </div>
        <div className="min-h-0 flex-1 overflow-y-auto">
          {isLoading ? (
            <p className="flex items-center gap-2 text-sm" data-contract-modal-loading>
              <span className="loading loading-spinner loading-sm" />
              {t('contractModal.loading')}
            </p>
          ) : contracts.length === 0 ? (
            <p className="text-sm text-base-content/70">{t('contractModal.noContracts')}</p>
          ) : (
            <ul className="flex flex-col gap-1">
              {contracts.map((c) => {
                const id = idOf(c);
                const number = typeof c.ContractNumber === 'string' ? c.ContractNumber.trim() : '';
                const deadline = typeof c.Deadline === 'string' && c.Deadline !== '' ? c.Deadline : null;
                return (
                  <li key={id}>
                    <label className="flex cursor-pointer items-center gap-3 rounded-md p-2 hover:bg-base-200" data-contract-choice={id}>
                      <input type="radio" className="radio radio-sm" name="contract" checked={chosen === id} onChange={() => setChosen(id)} />
                      <span className="flex flex-1 flex-col">
                        <span className="font-medium">{number || t('contractModal.unnamedContract', { id })}</span>
                        {deadline && <span className="text-xs text-base-content/60">{t('contractModal.deadline', { date: deadline })}</span>}
                      </span>
                      {c.Active === true && <span className="badge badge-success badge-sm">{t('contractModal.active')}</span>}
                    </label>
                  </li>
                );
              })}
            </ul>
          )}
        </div>
        <div className="mt-4 flex flex-col gap-2">
          {showIncludeDevices && (
            <label className="flex items-center gap-2 text-sm">
              <input
                type="checkbox"
                className="checkbox checkbox-sm"
                checked={includeDevices}
                disabled={contracts.length === 0}
                onChange={(e) => setIncludeDevices(e.target.checked)}
                data-include-devices
              />
              {t('contractModal.includeDevices')}
            </label>
          )}
          <p className="text-xs italic text-base-content/60">{t('contractModal.standByNote')}</p>
          <div className="flex justify-end gap-2">
            <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
              {t('contractModal.cancel')}
            </button>
            <button
              type="button"
              className="btn btn-primary btn-sm"
              data-contract-modal-confirm
              disabled={!chosen || isLoading}
              onClick={() => chosen && onConfirm(chosen, showIncludeDevices ? includeDevices : false)}
            >
              {t('contractModal.confirm')}
            </button>
          </div>
        </div>
      </div>
    </div>
  );
}

/**
 * The contract chooser of the contract line tools. Reopened on the same list it keeps its
 * choice; a list without the chosen contract chooses the first.
 */
export function AddContractLinesModal(props: AddContractLinesModalProps) {
  const { isOpen, contracts, isLoading = false, showIncludeDevices = true } = props;
  const [chosen, setChosen] = useState<string | null>(null);
  useEffect(() => {
    if (!isOpen) return;
    setChosen((current) => (current && contracts.some((c) => idOf(c) === current) ? current : contracts.length > 0 ? idOf(contracts[0]!) : null));
  }, [isOpen, contracts]);
  if (!isOpen) return null;
  return createPortal(<Panel {...props} isLoading={isLoading} showIncludeDevices={showIncludeDevices} chosen={chosen} setChosen={setChosen} />, document.body);
}
