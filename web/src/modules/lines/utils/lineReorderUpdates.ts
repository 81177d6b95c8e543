// The writes of a move: for every line whose tree fields changed, its Position, ParentId and
// Level (nothing else), by row key.
import type { EntityRecord } from '../../../core/coreTypes';
import type { LineUpdate } from '../../../kit/lines/lineTreeTypes';

export interface RowUpdate {
  id: string;
  updates: { Position: unknown; ParentId: unknown; Level: unknown };
}

const parentOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
const levelOf = (v: unknown) => (typeof v === 'number' ? v : 0);

export function lineReorderUpdates(
  lines: readonly EntityRecord[],
  changes: readonly LineUpdate[],
  keyOf: (line: EntityRecord) => string,
): RowUpdate[] {
  const byId = new Map(lines.map((line) => [String(line.Id), line]));
  const out: RowUpdate[] = [];
  for (const change of changes) {
    const line = byId.get(change.id);
    if (line === undefined) continue;
    const next = { ...line, ...change.updates };
    const updates = { Position: next.Position, ParentId: parentOf(next.ParentId), Level: levelOf(next.Level) };
    if (updates.Position === line.Position && updates.ParentId === parentOf(line.ParentId) && updates.Level === levelOf(line.Level)) continue;
    out.push({ id: keyOf(line), updates });
  }
  return out;
}
