import { ChevronDown, ChevronRight, ChevronsDownUp, ChevronsUpDown } from 'lucide-react';
import { Fragment, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { formatMinutesClock } from '../../../kit/dates/formatMinutesClock';
import { formatMoney } from '../../../utils/formatMoney';
import { marginAlertClass } from '../utils/marginAlertClass';
import { formatRatePercent, type PricingGroup, ratesOf } from './pricingSummary';

const KINDS = [
  ['pieces', 'calculations.pieces'],
  ['labour', 'calculations.labour'],
  ['travel', 'calculations.travel'],
] as const;

/** The summary per group of lines, each group unfolding into its pieces, labour and travel. */
export function QuotationGroupsTable({ groups, marginMinRate }: { groups: readonly PricingGroup[]; marginMinRate: unknown }) {
  const { t, i18n } = useTranslation('quotationSheet');
  const [open, setOpen] = useState<ReadonlySet<string>>(new Set());
  const money = (v: number) => formatMoney(v, 'EUR', i18n.language);
  const rate = (v: number) => formatRatePercent(v, i18n.language);
  const allOpen = groups.length > 0 && groups.every((g) => open.has(g.key));
  const toggle = (key: string) =>
    setOpen((s) => {
      const next = new Set(s);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });
  const toggleAll = () => setOpen(allOpen ? new Set() : new Set(groups.map((g) => g.key)));
  const heads = ['group', 'purchasePrice', 'time', 'costPrice', 'overheadRate', 'salePrice', 'margin', 'marginRate', 'markUpRate'];
  return (
    <section className="flex h-96 min-h-0 flex-col rounded-box border border-base-300 p-2 xl:h-full" data-calculations-groups>
      <div className="mb-1 flex items-center gap-2">
        <h3 className="text-sm font-semibold">{t('calculations.groupsTitle')}</h3>
        <button
          type="button"
          className="btn btn-ghost btn-xs"
          title={t(allOpen ? 'calculations.collapseAll' : 'calculations.expandAll')}
          aria-label={t(allOpen ? 'calculations.collapseAll' : 'calculations.expandAll')}
          onClick={toggleAll}
          data-groups-toggle-all
        >
          {allOpen ? <ChevronsDownUp size={14} /> : <ChevronsUpDown size={14} />}
        </button>
      </div>
      <div className="min-h-0 flex-1 overflow-auto">
        <table className="table table-xs table-pin-rows">
          <thead>
            <tr>
              {heads.map((h) => (
                <th key={h} className={h === 'group' ? '' : 'text-right'}>
                  {t(`calculations.${h}`)}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {groups.map((group) => {
              const total = group.aggregate.total;
              const rates = ratesOf(total);
              const expanded = open.has(group.key);
              return (
                <Fragment key={group.key}>
                  <tr className="cursor-pointer hover" onDoubleClick={() => toggle(group.key)} data-group-row={group.key}>
                    <td>
                      <button type="button" className="flex items-center gap-1" onClick={() => toggle(group.key)} aria-expanded={expanded}>
                        {expanded ? <ChevronDown size={12} /> : <ChevronRight size={12} />}
                        <span data-group-label>{group.label ?? t('calculations.outOfGroup')}</span>
                      </button>
                    </td>
                    <td className="text-right">{money(total.pa)}</td>
                    <td className="text-right">{formatMinutesClock(group.aggregate.totalMinutes)}</td>
                    <td className="text-right">{money(total.pr)}</td>
                    <td className="text-right">{rate(rates.overheadRate)}</td>
                    <td className="text-right">{money(total.pv)}</td>
                    <td className="text-right">{money(rates.margin)}</td>
                    <td className={`text-right ${marginAlertClass(rates.marginRate, marginMinRate)}`} data-group-margin-rate>
                      {rate(rates.marginRate)}
                    </td>
                    <td className="text-right">{rate(rates.markUpRate)}</td>
                  </tr>
                  {expanded &&
                    KINDS.map(([kind, key]) => (
                      <tr key={kind} className="text-base-content/70" data-group-detail={kind}>
                        <td className="pl-6">{t(key)}</td>
                        <td className="text-right">{money(group.aggregate[kind].pa)}</td>
                        <td />
                        <td className="text-right">{money(group.aggregate[kind].pr)}</td>
                        <td />
                        <td className="text-right">{money(group.aggregate[kind].pv)}</td>
                        <td colSpan={3} />
                      </tr>
                    ))}
                </Fragment>
              );
            })}
          </tbody>
        </table>
      </div>
    </section>
  );
}
