import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { formatMinutesClock } from '../../../kit/dates/formatMinutesClock';
import { formatMoney } from '../../../utils/formatMoney';
import type { TableColumn } from '../../tables/columns/TableColumn';
import { ComputedRowsTable, dialogColumn } from '../commands/dialogTables';
import { marginAlertClass } from '../utils/marginAlertClass';
import { formatRatePercent, type PricingSummary, ratesOf } from './pricingSummary';

const KINDS = [
  ['pieces', 'calculations.pieces'],
  ['labour', 'calculations.labour'],
  ['travel', 'calculations.travel'],
] as const;

/**
 * A row of the totals: its label and three texts already formatted. A caption row holds the
 * captions of the values row under it; `alert` is the class of a margin rate below the minimum.
 */
interface TotalsRow {
  Id: string;
  Label: string;
  A: string;
  B: string;
  C: string;
  caption?: boolean;
  strong?: boolean;
  alert?: string;
}

function totalsColumns(t: (key: string) => string): TableColumn[] {
  const cell = (field: 'Label' | 'A' | 'B' | 'C') => (value: unknown, record: EntityRecord) => {
    const row = record as unknown as TotalsRow;
    const text = typeof value === 'string' ? value : '';
    if (row.caption) return <span className="block bg-base-200 px-1 text-[0.65rem] uppercase text-base-content/60">{text || '\u00a0'}</span>;
    const marginRate = field === 'B' && row.Id === 'margins';
    return (
      <span className={`${row.strong ? 'font-semibold' : ''} ${marginRate ? (row.alert ?? '') : ''}`} {...(marginRate ? { 'data-total-margin-rate': '' } : {})}>
        {text}
      </span>
    );
  };
  return [
    dialogColumn('Label', '', 90, { render: cell('Label') }),
    dialogColumn('A', t('calculations.purchasePrice'), 110, { align: 'right', render: cell('A') }),
    dialogColumn('B', t('calculations.costPrice'), 110, { align: 'right', render: cell('B') }),
    dialogColumn('C', t('calculations.salePrice'), 110, { align: 'right', render: cell('C') }),
  ];
}

/** The quotation's totals: P.A., P.R. and P.V. by kind and in all, the margin and its rates, the time and the commission. */
export function QuotationTotalsTable({ total, marginMinRate }: { total: PricingSummary; marginMinRate: unknown }) {
  const { t, i18n } = useTranslation('quotationSheet');
  const columns = useMemo(() => totalsColumns(t), [t]);
  const data = useMemo(() => {
    const money = (v: number) => formatMoney(v, 'EUR', i18n.language);
    const rate = (v: number) => formatRatePercent(v, i18n.language);
    const rates = ratesOf(total.total);
    const rows: TotalsRow[] = [
      ...KINDS.map(([kind, key]) => ({ Id: kind, Label: t(key), A: money(total[kind].pa), B: money(total[kind].pr), C: money(total[kind].pv) })),
      { Id: 'total', Label: t('calculations.total'), A: money(total.total.pa), B: money(total.total.pr), C: money(total.total.pv), strong: true },
      { Id: 'marginsHeader', Label: '', A: t('calculations.margin'), B: t('calculations.marginRate'), C: t('calculations.markUpRate'), caption: true },
      { Id: 'margins', Label: '', A: money(rates.margin), B: rate(rates.marginRate), C: rate(rates.markUpRate), strong: true, alert: marginAlertClass(rates.marginRate, marginMinRate) },
      { Id: 'timeHeader', Label: '', A: t('calculations.time'), B: t('calculations.commission'), C: '', caption: true },
      { Id: 'time', Label: '', A: formatMinutesClock(total.totalMinutes), B: money(total.commission), C: '', strong: true },
    ];
    return new Map(rows.map((r) => [r.Id, r as unknown as EntityRecord]));
  }, [total, marginMinRate, t, i18n.language]);
  return (
    <section data-calculations-totals>
      <ComputedRowsTable data={data} columns={columns} sectionTitle={t('calculations.totalsTitle')} autoHeight />
    </section>
  );
}
