import { callCore } from '../../core/callCore';

/** A site by its name, street and town; "Site #<id>" while it is not cached or says nothing. */
export function siteLabelById(siteId: string | null | undefined): string {
  return callCore<string>('siteLabelById', siteId ?? null);
}
