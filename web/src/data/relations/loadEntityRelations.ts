// Loads a record with the records around it: its parents in one query (embedded by the
// server and split into their stores), then its child collections, all at the same time,
// each with its lookups and its own children, as the relation configuration declares. The
// core's loading plan decides the queries (and remembers which collections were loaded in
// full, so that a save never sends a partial one); the page sends them.
import * as coreOps from '../../core/ops.generated';
import { drivePlan } from '../plans/drivePlan';

/**
 * Loads the record and its parents, then its child collections (those named by
 * `relationPaths` when given: "siteClient.contract" selects siteClient and, under it,
 * contract). Fails with "[relationLoader] Unknown store: <name>" or a query's failure.
 */
export async function loadEntityRelations(entity: string, id: string, relationPaths?: readonly string[]): Promise<void> {
  const outcome = await drivePlan(() => coreOps.loadEntityRelations(entity, id, relationPaths ?? null));
  if (!outcome?.ok) throw new Error(outcome?.message ?? `[relationLoader] ${entity} #${id} not loaded`);
}
