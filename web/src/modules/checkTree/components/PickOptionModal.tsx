// A small dialog that picks one value, and optionally a second one once the first is chosen.
import type { ComponentType } from 'react';
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { MODAL_LAYER_CLASS } from '../../../kit/dialogs/MODAL_LAYER_CLASS';
import { mountDetachedRoot } from '../../../kit/dialogs/mountDetachedRoot';
import { useModalFocus } from '../../../kit/dialogs/useModalFocus';

export interface PickOption {
  value: string;
  label: string;
}

export interface PickSelect {
  label: string;
  options: readonly PickOption[];
  required?: boolean;
}

export interface PickOptionRequest {
  title: string;
  icon: ComponentType<{ className?: string }>;
  main: PickSelect;
  /** Shown instead of the main select when it has no option. */
  emptyText: string;
  second?: PickSelect;
}

export interface PickOptionResult {
  main: string;
  second: string | null;
}

// The main choice of the last dialog of each title, offered again when still there.
const previous = new Map<string, string>();

export function PickOptionModal({ request, onClose }: { request: PickOptionRequest; onClose: (result: PickOptionResult | null) => void }) {
  const { t } = useTranslation('controlTypesPage');
  const { main, second } = request;
  const remembered = previous.get(request.title);
  const [mainValue, setMainValue] = useState(() =>
    remembered !== undefined && main.options.some((o) => o.value === remembered) ? remembered : (main.options[0]?.value ?? ''),
  );
  const [secondValue, setSecondValue] = useState('');
  const panel = useRef<HTMLDivElement>(null);
  const cancel = () => onClose(null);
  useModalFocus(panel, cancel);
  const empty = main.options.length === 0;
  const canConfirm = !empty && mainValue !== '' && (!second?.required || secondValue !== '');
  const confirm = () => {
    previous.set(request.title, mainValue);
    onClose({ main: mainValue, second: secondValue === '' ? null : secondValue });
  };
  const Icon = request.icon;
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/30" onMouseDown={(e) => e.target === e.currentTarget && cancel()}>
      <div ref={panel} role="dialog" aria-modal="true" aria-label={request.title} className="w-[26rem] rounded-box bg-base-100 p-4 shadow-xl" data-pick-option={request.title}>
        <h3 className="mb-3 flex items-center gap-2 font-semibold">
          <Icon className="size-4" />
          {request.title}
        </h3>
        {empty ? (
          <p className="text-sm opacity-70" data-pick-empty>
            {request.emptyText}
          </p>
        ) : (
          <div className="flex flex-col gap-3">
            <label className="flex flex-col gap-1">
              <span className="text-xs font-medium opacity-70">{main.label}</span>
              <select className="select select-sm w-full" value={mainValue} onChange={(e) => setMainValue(e.target.value)} data-pick-main>
                {main.options.map((o) => (
                  <option key={o.value} value={o.value}>
                    {o.label}
                  </option>
                ))}
              </select>
            </label>
            {second && (
              <label className="flex flex-col gap-1">
                <span className="text-xs font-medium opacity-70">{second.label}</span>
                <select className="select select-sm w-full" value={secondValue} disabled={mainValue === ''} onChange={(e) => setSecondValue(e.target.value)} data-pick-second>
                  <option value="" />
                  {second.options.map((o) => (
                    <option key={o.value} value={o.value}>
                      {o.label}
                    </option>
                  ))}
                </select>
              </label>
            )}
          </div>
        )}
        <div className="mt-4 flex justify-end gap-2">
          <button type="button" className="btn btn-ghost btn-sm" onClick={cancel}>
            {t('pick.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={!canConfirm} onClick={confirm} data-pick-confirm>
            {t('pick.confirm')}
          </button>
        </div>
      </div>
    </div>
  );
}

/** Opens the picker over the page: the choice, or null when cancelled. */
export function pickOption(request: PickOptionRequest): Promise<PickOptionResult | null> {
  return new Promise((resolve) => {
    mountDetachedRoot(
      (close) => (
        <PickOptionModal
          request={request}
          onClose={(result) => {
            close();
            resolve(result);
          }}
        />
      ),
      MODAL_LAYER_CLASS,
    );
  });
}
