import * as coreOps from '../../../core/ops.generated';
import type {
  SiteClientPanelEvent,
  SiteClientPanelMode,
  SiteClientPanelState,
  SiteClientPanelStep,
  SiteClientResolution,
} from '../../../core/types/sheets';
// The choice of client and site of a document's client panel, moved and resolved by the core.

export type {
  PendingClientSiteChoice,
  SiteClientPanelEvent,
  SiteClientPanelState,
  SiteClientPanelStep,
  SiteClientResolution,
} from '../../../core/types/sheets';

export const INITIAL_PANEL_STATE: SiteClientPanelState = { pending: null, mode: 'client' };

export function siteClientPanelStep(state: SiteClientPanelState, clientId: string | null, siteId: string | null, event: SiteClientPanelEvent): SiteClientPanelStep {
  return coreOps.siteClientPanelStep(state, clientId ?? '', siteId ?? '', event);
}

/** The cached client-at-site a client and/or a site resolve to. */
export function resolveSiteClientChoice(clientId: string | null, siteId: string | null): SiteClientResolution {
  return coreOps.resolveSiteClientChoice(clientId ?? '', siteId ?? '');
}

/**
 * The query conditions of one selector restricted by the other side's choice; undefined when
 * it is free (a null would switch the selector off).
 */
export function restrictionConditions(mode: SiteClientPanelMode, side: SiteClientPanelMode, clientId: string | null, siteId: string | null): unknown[] | undefined {
  const ids = coreOps.siteClientChoiceRestriction(mode, side, clientId ?? '', siteId ?? '');
  return ids && ids.length > 0 ? [{ Rule: { Id: ids.join(',') } }] : undefined;
}
