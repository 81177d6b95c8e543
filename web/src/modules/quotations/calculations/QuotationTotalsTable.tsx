import { useTranslation } from 'react-i18next';
import { formatMinutesClock } from '../../../kit/dates/formatMinutesClock';
import { formatMoney } from '../../../utils/formatMoney';
import { marginAlertClass } from '../utils/marginAlertClass';
import { formatRatePercent, type PricingSummary, ratesOf } from './pricingSummary';

const KINDS = [
  ['pieces', 'calculations.pieces'],
  ['labour', 'calculations.labour'],
  ['travel', 'calculations.travel'],
] as const;

/** The quotation's totals: P.A., P.R. and P.V. by kind and in all, the margin and its rates, the time and the commission. */
export function QuotationTotalsTable({ total, marginMinRate }: { total: PricingSummary; marginMinRate: unknown }) {
  const { t, i18n } = useTranslation('quotationSheet');
  const money = (v: number) => formatMoney(v, 'EUR', i18n.language);
  const rate = (v: number) => formatRatePercent(v, i18n.language);
  const rates = ratesOf(total.total);
  const header = (captions: string[]) => (
    <tr className="bg-base-200 text-[0.65rem] uppercase text-base-content/60" data-totals-header>
      <td />
      {captions.map((c, i) => (
        <td key={i} className="text-right">
          {c}
        </td>
      ))}
    </tr>
  );
  return (
    <section className="rounded-box border border-base-300 p-2" data-calculations-totals>
      <h3 className="mb-1 text-sm font-semibold">{t('calculations.totalsTitle')}</h3>
      <table className="table table-xs">
        <thead>
          <tr>
            <th />
            <th className="text-right">{t('calculations.purchasePrice')}</th>
            <th className="text-right">{t('calculations.costPrice')}</th>
            <th className="text-right">{t('calculations.salePrice')}</th>
          </tr>
        </thead>
        <tbody>
          {KINDS.map(([kind, key]) => (
            <tr key={kind} data-totals-row={kind}>
              <td>{t(key)}</td>
              <td className="text-right">{money(total[kind].pa)}</td>
              <td className="text-right">{money(total[kind].pr)}</td>
              <td className="text-right">{money(total[kind].pv)}</td>
            </tr>
          ))}
          <tr className="font-semibold" data-totals-row="total">
            <td>{t('calculations.total')}</td>
            <td className="text-right">{money(total.total.pa)}</td>
            <td className="text-right">{money(total.total.pr)}</td>
            <td className="text-right">{money(total.total.pv)}</td>
          </tr>
          {header([t('calculations.margin'), t('calculations.marginRate'), t('calculations.markUpRate')])}
          <tr className="font-semibold" data-totals-row="margins">
            <td />
            <td className="text-right">{money(rates.margin)}</td>
            <td className={`text-right ${marginAlertClass(rates.marginRate, marginMinRate)}`} data-total-margin-rate>
              {rate(rates.marginRate)}
            </td>
            <td className="text-right">{rate(rates.markUpRate)}</td>
          </tr>
          {header([t('calculations.time'), t('calculations.commission'), ''])}
          <tr className="font-semibold" data-totals-row="time">
            <td />
            <td className="text-right">{formatMinutesClock(total.totalMinutes)}</td>
            <td className="text-right">{money(total.commission)}</td>
            <td />
          </tr>
        </tbody>
      </table>
    </section>
  );
}
