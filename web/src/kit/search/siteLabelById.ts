import * as coreOps from '../../core/ops.generated';

/** A site by its name, street and town; "Site #<id>" while it is not cached or says nothing. */
export function siteLabelById(siteId: string | null | undefined): string {
  return coreOps.siteLabelById(siteId ?? null);
}
