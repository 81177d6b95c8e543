import { memo } from 'react';
import { useTranslation } from 'react-i18next';
import { lazyPart } from '../../../../utils/lazyPart';
import { TILE_VIEWS } from '../../utils/TILE_VIEWS';
import { CountTile } from './CountTile';
import { DashboardCard } from './DashboardCard';
import { SumTile } from './SumTile';
import { UnavailableTechniciansTile } from './UnavailableTechniciansTile';

/** A chart tile's frame while its chart's code is fetched. */
function ChartLoading({ tileId }: { tileId: string }) {
  const { t } = useTranslation('dashboard');
  return (
    <DashboardCard tileId={tileId} title={t(`tiles.${tileId}.label`)}>
      <div className="flex flex-1 items-center justify-center text-base-content/50">…</div>
    </DashboardCard>
  );
}

// The charting library comes in a chunk of its own, fetched when a chart tile is first drawn.
const DayLineTile = lazyPart(async () => (await import('./DayLineTile')).DayLineTile, { name: 'DayLineTile', loading: ChartLoading });
const RingTile = lazyPart(async () => (await import('./RingTile')).RingTile, { name: 'RingTile', loading: ChartLoading });

/** One indicator tile by id; drawn once per placement, so its data loads once per drawing. */
export const DashboardTile = memo(function DashboardTile({ tileId }: { tileId: string }) {
  const view = TILE_VIEWS[tileId];
  if (view === undefined) return null;
  switch (view.kind) {
    case 'count':
      return <CountTile tileId={tileId} badge={view.badge} valueTone={view.valueTone} />;
    case 'sum':
      return <SumTile tileId={tileId} field={view.field} variant={view.variant} badge={view.badge} />;
    case 'line':
      return <DayLineTile tileId={tileId} valueField={view.valueField} color={view.color} money={view.money} />;
    case 'ring':
      return <RingTile tileId={tileId} palette={view.palette} />;
    case 'unavailable':
      return <UnavailableTechniciansTile tileId={tileId} />;
  }
});
