import { ChevronDown, ChevronRight, ChevronsDownUp, ChevronsUpDown } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { formatMinutesClock } from '../../../kit/dates/formatMinutesClock';
import { formatMoney } from '../../../utils/formatMoney';
import type { TableExtraAction } from '../../tables/components/GenericTableProps';
import type { TableColumn } from '../../tables/columns/TableColumn';
import { ComputedRowsTable, dialogColumn } from '../commands/dialogTables';
import { marginAlertClass } from '../utils/marginAlertClass';
import { formatRatePercent, type PricingGroup, ratesOf } from './pricingSummary';

const KINDS = [
  ['pieces', 'calculations.pieces'],
  ['labour', 'calculations.labour'],
  ['travel', 'calculations.travel'],
] as const;

/**
 * A row of the group detail, its values already formatted: a group's row, or under an expanded
 * group one row per kind of line (pieces, labour, travel) with only P.A., P.R. and P.V.
 */
interface GroupRow {
  Id: string;
  group: string;
  kind: string | null;
  expanded: boolean;
  Label: string;
  PA: string;
  Time: string;
  PR: string;
  Overhead: string;
  PV: string;
  Margin: string;
  MarginRate: string;
  MarkUpRate: string;
  alert: string;
}

const VALUES = [
  ['PA', 'purchasePrice', 100],
  ['Time', 'time', 70],
  ['PR', 'costPrice', 100],
  ['Overhead', 'overheadRate', 80],
  ['PV', 'salePrice', 100],
  ['Margin', 'margin', 100],
  ['MarginRate', 'marginRate', 80],
  ['MarkUpRate', 'markUpRate', 80],
] as const;

function groupColumns(t: (key: string) => string, toggle: (group: string) => void): TableColumn[] {
  const label = (value: unknown, record: EntityRecord) => {
    const row = record as unknown as GroupRow;
    if (row.kind !== null)
      return (
        <span className="block pl-6 text-base-content/70" data-group-detail={row.kind}>
          {String(value)}
        </span>
      );
    return (
      <button type="button" className="flex items-center gap-1" onClick={() => toggle(row.group)} aria-expanded={row.expanded} data-group-row={row.group}>
        {row.expanded ? <ChevronDown size={12} /> : <ChevronRight size={12} />}
        <span data-group-label>{String(value)}</span>
      </button>
    );
  };
  const value = (field: string) => (v: unknown, record: EntityRecord) => {
    const row = record as unknown as GroupRow;
    if (field === 'MarginRate' && row.kind === null)
      return (
        <span className={row.alert} data-group-margin-rate>
          {String(v)}
        </span>
      );
    return <span className={row.kind === null ? '' : 'text-base-content/70'}>{String(v)}</span>;
  };
  return [
    dialogColumn('Label', t('calculations.group'), 160, { render: label }),
    ...VALUES.map(([field, key, width]) => dialogColumn(field, t(`calculations.${key}`), width, { align: 'right', render: value(field) })),
  ];
}

/** The summary per group of lines, each group unfolding into its pieces, labour and travel. */
export function QuotationGroupsTable({ groups, marginMinRate }: { groups: readonly PricingGroup[]; marginMinRate: unknown }) {
  const { t, i18n } = useTranslation('quotationSheet');
  const [open, setOpen] = useState<ReadonlySet<string>>(new Set());
  const allOpen = groups.length > 0 && groups.every((g) => open.has(g.key));
  const toggle = (key: string) =>
    setOpen((s) => {
      const next = new Set(s);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });
  // eslint-disable-next-line react-hooks/exhaustive-deps -- toggle only sets state
  const columns = useMemo(() => groupColumns(t, toggle), [t]);
  const data = useMemo(() => {
    const money = (v: number) => formatMoney(v, 'EUR', i18n.language);
    const rate = (v: number) => formatRatePercent(v, i18n.language);
    const rows: GroupRow[] = [];
    for (const group of groups) {
      const total = group.aggregate.total;
      const rates = ratesOf(total);
      const expanded = open.has(group.key);
      rows.push({
        Id: group.key,
        group: group.key,
        kind: null,
        expanded,
        Label: group.label ?? t('calculations.outOfGroup'),
        PA: money(total.pa),
        Time: formatMinutesClock(group.aggregate.totalMinutes),
        PR: money(total.pr),
        Overhead: rate(rates.overheadRate),
        PV: money(total.pv),
        Margin: money(rates.margin),
        MarginRate: rate(rates.marginRate),
        MarkUpRate: rate(rates.markUpRate),
        alert: marginAlertClass(rates.marginRate, marginMinRate),
      });
      if (expanded)
        for (const [kind, key] of KINDS) {
          const part = group.aggregate[kind];
          rows.push({ Id: `${group.key}:${kind}`, group: group.key, kind, expanded, Label: t(key), PA: money(part.pa), Time: '', PR: money(part.pr), Overhead: '', PV: money(part.pv), Margin: '', MarginRate: '', MarkUpRate: '', alert: '' });
        }
    }
    return new Map(rows.map((r) => [r.Id, r as unknown as EntityRecord]));
  }, [groups, open, marginMinRate, t, i18n.language]);
  const actions = useMemo<TableExtraAction[]>(
    () => [
      {
        id: 'toggleAllGroups',
        icon: allOpen ? <ChevronsDownUp className="size-4" aria-hidden /> : <ChevronsUpDown className="size-4" aria-hidden />,
        tooltip: t(allOpen ? 'calculations.collapseAll' : 'calculations.expandAll'),
        onClick: () => setOpen(allOpen ? new Set() : new Set(groups.map((g) => g.key))),
      },
    ],
    [allOpen, groups, t],
  );
  return (
    <section className="h-96 min-h-0 xl:h-full" data-calculations-groups>
      <ComputedRowsTable
        data={data}
        columns={columns}
        onCellDoubleClick={(record) => {
          if ((record as unknown as GroupRow).kind === null) toggle(String(record.Id));
        }}
        extraActions={actions}
        sectionTitle={t('calculations.groupsTitle')}
      />
    </section>
  );
}
