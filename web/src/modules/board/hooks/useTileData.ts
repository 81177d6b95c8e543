import { useEffect, useState } from 'react';
import { useAuthStore } from '../../session/state/useAuthStore';
import { dashboardTileOps } from '../utils/dashboardTileOps';
import { loadTileData, type TileData } from '../utils/loadTileData';

export interface TileDataState {
  data: TileData | null;
  isLoading: boolean;
  error: unknown;
}

/**
 * The data of an indicator tile, loaded once per drawing, and only once the session is ready
 * (a tile drawn during start-up waits). An answer that arrives after the tile went away is
 * dropped.
 */
export function useTileData(tileId: string): TileDataState {
  const ready = useAuthStore((s) => s.isSessionReady);
  const [state, setState] = useState<TileDataState>({ data: null, isLoading: true, error: null });
  useEffect(() => {
    if (!ready) return undefined;
    let live = true;
    const query = dashboardTileOps.query(tileId);
    if (query === null) {
      setState({ data: null, isLoading: false, error: new Error(`unknown tile ${tileId}`) });
      return undefined;
    }
    setState({ data: null, isLoading: true, error: null });
    loadTileData(query).then(
      (data) => live && setState({ data, isLoading: false, error: null }),
      (error: unknown) => live && setState({ data: null, isLoading: false, error }),
    );
    return () => {
      live = false;
    };
  }, [ready, tileId]);
  return state;
}
