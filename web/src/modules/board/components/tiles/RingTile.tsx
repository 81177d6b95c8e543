import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { Cell, Pie, PieChart } from 'recharts';
import { useTileData } from '../../hooks/useTileData';
import { dashboardTileOps } from '../../utils/dashboardTileOps';
import { DashboardCard } from './DashboardCard';

const SIZE = 90;

/** A ring of records grouped by a reference (state or technician), the count in its centre and a legend of shares. */
export function RingTile({ tileId, palette }: { tileId: string; palette: 'states' | 'technicians' }) {
  const { t } = useTranslation('dashboard');
  const { data, isLoading } = useTileData(tileId);
  const ring = useMemo(() => {
    if (data?.kind !== 'items') return { groups: [], total: 0 };
    const [reference] = dashboardTileOps.query(tileId)?.references ?? [];
    if (reference === undefined) return { groups: [], total: 0 };
    return dashboardTileOps.ringGroups(data.items, reference.field, data.references[reference.store] ?? [], reference.label, palette);
  }, [data, tileId, palette]);
  return (
    <DashboardCard tileId={tileId} title={t(`tiles.${tileId}.label`)}>
      {isLoading ? (
        <div className="flex flex-1 items-center justify-center text-base-content/50">…</div>
      ) : ring.groups.length === 0 ? (
        <div className="flex flex-1 items-center justify-center text-sm text-base-content/50">{t('noData')}</div>
      ) : (
        <div className="flex min-h-0 flex-1 items-center gap-3">
          <div className="relative shrink-0" style={{ width: SIZE, height: SIZE }}>
            <PieChart width={SIZE} height={SIZE}>
              <Pie
                data={ring.groups}
                dataKey="count"
                nameKey="label"
                innerRadius={SIZE * 0.32}
                outerRadius={SIZE * 0.48}
                paddingAngle={2}
                stroke="none"
                isAnimationActive={false}
              >
                {ring.groups.map((g) => (
                  <Cell key={g.key ?? ''} fill={g.color} />
                ))}
              </Pie>
            </PieChart>
            <span className="absolute inset-0 flex items-center justify-center text-sm font-bold tabular-nums" data-testid="tile-value">
              {ring.total}
            </span>
          </div>
          <ul className="min-w-0 flex-1 space-y-0.5 overflow-y-auto text-xs" style={{ maxHeight: SIZE + 40 }}>
            {ring.groups.map((g) => (
              <li key={g.key ?? ''} className="flex items-center gap-1.5">
                <span className="h-2 w-2 shrink-0 rounded-full" style={{ background: g.color }} />
                <span className="min-w-0 flex-1 truncate">{g.key === null ? t('notAssigned') : (g.label ?? '—')}</span>
                <span className="tabular-nums text-base-content/60">{g.percent} %</span>
              </li>
            ))}
          </ul>
        </div>
      )}
    </DashboardCard>
  );
}
