import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { Line, LineChart, ResponsiveContainer, Tooltip } from 'recharts';
import { formatMoneyRounded } from '../../../../utils/formatMoneyRounded';
import { useTileData } from '../../hooks/useTileData';
import { dashboardTileOps } from '../../utils/dashboardTileOps';
import { formatTileCount } from '../../utils/formatTileCount';
import { DashboardCard } from './DashboardCard';

/** A daily line over the 31 days up to the fixed reference day, with the total in the header. */
export function DayLineTile({ tileId, valueField, color, money }: { tileId: string; valueField: string | null; color: string; money: boolean }) {
  const { t } = useTranslation('dashboard');
  const { data, isLoading } = useTileData(tileId);
  const series = useMemo(() => dashboardTileOps.dayBuckets(data?.kind === 'items' ? data.items : [], valueField), [data, valueField]);
  const format = (value: number) => (money ? formatMoneyRounded(value) : formatTileCount(value));
  return (
    <DashboardCard
      tileId={tileId}
      title={t(`tiles.${tileId}.label`)}
      aside={
        <span className="text-sm font-semibold tabular-nums" style={{ color }} data-testid="tile-value">
          {isLoading ? '…' : format(series.total)}
        </span>
      }
    >
      {!isLoading && series.total === 0 ? (
        <div className="flex flex-1 items-center justify-center text-sm text-base-content/50">{t('noData')}</div>
      ) : (
        <div className="mt-auto h-[90px] w-full">
          <ResponsiveContainer width="100%" height={90}>
            <LineChart data={series.buckets} margin={{ top: 4, right: 4, bottom: 4, left: 4 }}>
              <Tooltip
                formatter={(value) => format(Number(value))}
                labelFormatter={(_, payload) => String(payload?.[0]?.payload?.key ?? '')}
                contentStyle={{ fontSize: 12 }}
              />
              <Line type="monotone" dataKey="value" stroke={color} strokeWidth={2} dot={false} isAnimationActive={false} />
            </LineChart>
          </ResponsiveContainer>
        </div>
      )}
    </DashboardCard>
  );
}
