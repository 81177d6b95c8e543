import { memo } from 'react';
import { TILE_VIEWS } from '../../utils/TILE_VIEWS';
import { CountTile } from './CountTile';
import { DayLineTile } from './DayLineTile';
import { RingTile } from './RingTile';
import { SumTile } from './SumTile';
import { UnavailableTechniciansTile } from './UnavailableTechniciansTile';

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
