import * as coreOps from '../../../core/ops.generated';
// The choice of client and site of a document's client panel, moved and resolved by the core.

export interface PendingClientSiteChoice {
  clientId: string | null;
  siteId: string | null;
  autoResolve: boolean;
}

export interface SiteClientPanelState {
  pending: PendingClientSiteChoice | null;
  mode: 'client' | 'site';
}

export type SiteClientPanelEvent =
  | { kind: 'clientChosen'; id: string; refused?: boolean }
  | { kind: 'clientCleared' }
  | { kind: 'siteChosen'; id: string }
  | { kind: 'siteCleared' }
  | { kind: 'reverted' };

export interface SiteClientPanelStep {
  state: SiteClientPanelState;
  clearHost: boolean;
  warnRefusal: boolean;
}

export const INITIAL_PANEL_STATE: SiteClientPanelState = { pending: null, mode: 'client' };

export function siteClientPanelStep(state: SiteClientPanelState, clientId: string | null, siteId: string | null, event: SiteClientPanelEvent): SiteClientPanelStep {
  return coreOps.siteClientPanelStep<SiteClientPanelStep>(state, clientId ?? '', siteId ?? '', event);
}

export interface SiteClientResolution {
  siteClientId: string | null;
  clientId: string | null;
  missingPair: boolean;
}

/** The cached client-at-site a client and/or a site resolve to. */
export function resolveSiteClientChoice(clientId: string | null, siteId: string | null): SiteClientResolution {
  return coreOps.resolveSiteClientChoice<SiteClientResolution>(clientId ?? '', siteId ?? '');
}

/**
 * The query conditions of one selector restricted by the other side's choice; undefined when
 * it is free (a null would switch the selector off).
 */
export function restrictionConditions(mode: string, side: 'client' | 'site', clientId: string | null, siteId: string | null): unknown[] | undefined {
  const ids = coreOps.siteClientChoiceRestriction<string[] | null>(mode, side, clientId ?? '', siteId ?? '');
  return ids && ids.length > 0 ? [{ Rule: { Id: ids.join(',') } }] : undefined;
}
