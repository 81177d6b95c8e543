import { Check, Loader2 } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { NumberInput } from '../../../kit/fields/NumberInput';
import { DEFAULT_RECOMPUTE_OPTIONS, recomputeQuotation, type RecomputeOptions } from '../utils/quotationCommands';

const PV_MODES = [0, 1, 2, 3, 4, 5] as const;
const RATE_FIELDS = [
  ['marginPiecesRate', 'calculations.marginPieces', [3, 5]],
  ['marginLabourRate', 'calculations.marginLabour', [3, 5]],
  ['overheadPiecesRate', 'calculations.overheadPieces', [5]],
  ['overheadLabourRate', 'calculations.overheadLabour', [5]],
] as const;

/** The options after one change of the form, with its interlocks. */
export function nextRecalcOptions(options: RecomputeOptions, field: keyof RecomputeOptions, value: unknown): RecomputeOptions {
  const next = { ...options, [field]: value } as RecomputeOptions;
  if (field === 'refreshCostPrice' && value !== true) next.atPurchasePrice = false;
  if (field === 'piecesOnly' && value === true) next.labourTravelOnly = false;
  if (field === 'labourTravelOnly' && value === true) next.piecesOnly = false;
  if (field === 'pvMode') {
    const mode = Number(value);
    next.pvMode = (Number.isInteger(mode) && mode >= 0 && mode <= 5 ? mode : 0) as RecomputeOptions['pvMode'];
  }
  return next;
}

/** The form that recalculates the prices of every line of the quotation at once. */
export function QuotationRecalcSection({ quotationId, disabled, isCustomerOrder }: { quotationId: string; disabled: boolean; isCustomerOrder: boolean }) {
  const { t } = useTranslation('quotationSheet');
  const [options, setOptions] = useState<RecomputeOptions>(DEFAULT_RECOMPUTE_OPTIONS);
  const [running, setRunning] = useState(false);
  const vats = getStoreByName('vat');
  useStoreVersion(vats);
  const off = disabled || isCustomerOrder;
  useEffect(() => {
    if (options.replaceVat && vats && vats.getItems().length === 0) void vats.getAll(200, 1).catch(() => undefined);
  }, [options.replaceVat, vats]);
  const set = (field: keyof RecomputeOptions, value: unknown) => setOptions((o) => nextRecalcOptions(o, field, value));
  const validate = async () => {
    if (off || running) return;
    const quotation = getStoreByName('quotation')?.getById(quotationId);
    if (!quotation) return;
    setRunning(true);
    try {
      await recomputeQuotation(quotation, options);
    } finally {
      setRunning(false);
    }
  };
  const box = (field: 'refreshPurchasePrice' | 'refreshCostPrice' | 'atPurchasePrice' | 'piecesOnly' | 'labourTravelOnly' | 'replaceVat', key: string, readOnly = false) => (
    <label className="label cursor-pointer justify-start gap-2 py-0.5" data-recalc-option={field}>
      <input
        type="checkbox"
        className="checkbox checkbox-xs"
        checked={options[field]}
        disabled={off || readOnly}
        onChange={(e) => set(field, e.target.checked)}
      />
      <span className="label-text text-xs">{t(key)}</span>
    </label>
  );
  const vatChoice = (field: 'vatSourceId' | 'vatNewId', key: string) => (
    <label className="form-control" data-recalc-option={field}>
      <span className="label-text text-xs">{t(key)}</span>
      <select className="select select-bordered select-xs" disabled={off} value={options[field] ?? ''} onChange={(e) => set(field, e.target.value || undefined)}>
        <option value="" disabled>
          —
        </option>
        {(vats?.getItems() ?? []).map((v) => (
          <option key={String(v.Id)} value={String(v.Id)}>
            {String(v.Label ?? v.Rate ?? v.Id)}
          </option>
        ))}
      </select>
    </label>
  );
  return (
    <section className="rounded-box border border-base-300 p-2" data-calculations-recalc data-disabled={off || undefined}>
      <div className="mb-1 flex items-center justify-between">
        <h3 className="text-sm font-semibold">{t('calculations.recalcTitle')}</h3>
        <button type="button" className="btn btn-primary btn-xs" disabled={off || running} onClick={() => void validate()} data-recalc-validate>
          {running ? <Loader2 size={12} className="animate-spin" /> : <Check size={12} />}
          {t('calculations.validate')}
        </button>
      </div>
      {isCustomerOrder && (
        <p className="mb-1 text-xs text-warning" data-recalc-customer-order>
          {t('calculations.disabledCustomerOrder')}
        </p>
      )}
      <div className="flex flex-col gap-1">
        {box('refreshPurchasePrice', 'calculations.refreshPurchasePrice')}
        <div className="flex flex-wrap gap-3">
          {box('refreshCostPrice', 'calculations.refreshCostPrice')}
          {box('atPurchasePrice', 'calculations.atPurchasePrice', !options.refreshCostPrice)}
        </div>
        <label className="form-control" data-recalc-option="pvMode">
          <span className="label-text text-xs">{t('calculations.pvMode')}</span>
          <select className="select select-bordered select-xs" disabled={off} value={options.pvMode} onChange={(e) => set('pvMode', e.target.value)}>
            {PV_MODES.map((m) => (
              <option key={m} value={m}>
                {t(`calculations.pvModes.${m}`)}
              </option>
            ))}
          </select>
        </label>
        <div className="grid grid-cols-2 gap-2">
          {RATE_FIELDS.filter(([, , modes]) => (modes as readonly number[]).includes(options.pvMode)).map(([field, key]) => (
            <div key={field} className="form-control" data-recalc-option={field}>
              <span className="label-text text-xs">{t(key)}</span>
              {/* The kit's number field: the interface language's decimal mark, an unreadable rate marked and not taken. */}
              <NumberInput
                value={typeof options[field] === 'number' ? (options[field] as number) : undefined}
                onChange={(value) => set(field, value)}
                readOnly={off}
                inputSize="xs"
                suffix="%"
                placeholder=""
              />
            </div>
          ))}
        </div>
        {box('piecesOnly', 'calculations.piecesOnly')}
        {box('labourTravelOnly', 'calculations.labourTravelOnly')}
        {box('replaceVat', 'calculations.replaceVat')}
        {options.replaceVat && (
          <div className="grid grid-cols-2 gap-2">
            {vatChoice('vatSourceId', 'calculations.vatSource')}
            {vatChoice('vatNewId', 'calculations.vatNew')}
          </div>
        )}
      </div>
    </section>
  );
}
