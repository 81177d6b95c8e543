import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { storeEventBus } from '../../../data/events/storeEventBus';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { notify } from '../../../kit/dialogs/notify';
import { useFormContext } from '../../../kit/form/useFormContext';
import { useFormField } from '../../../kit/form/useFormField';
import { ClientCombobox } from '../../../kit/search/ClientCombobox';
import { SiteCombobox } from '../../sites/components/SiteCombobox';
import { useClientRelationsLoader } from '../hooks/useClientRelationsLoader';
import { useSiteRelationsLoader } from '../hooks/useSiteRelationsLoader';
import {
  INITIAL_PANEL_STATE,
  resolveSiteClientChoice,
  restrictionConditions,
  type SiteClientPanelEvent,
  type SiteClientPanelState,
  siteClientPanelStep,
} from '../utils/siteClientChoice';
import { ClientInfoPanelFrame } from './ClientInfoPanelFrame';

export interface SiteClientInfoPanelProps {
  /** The host record's field holding the client-at-site id (`SiteClientId`). */
  siteClientField: string;
  /** The host's current value of that field. */
  siteClientId: string | null | undefined;
  title?: string;
  hint?: string;
  /** A refusal message for a client the host does not accept, or null. */
  clientSelectionGuard?: (clientId: string) => string | null;
}

const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const LOAD_FAILED = '[SiteClientInfoPanel] loadEntityRelations failed:';

/**
 * Chooses a document's client and site together and writes the matching client-at-site into
 * the host field. A choice that cannot be resolved yet (a site with several clients, a pair
 * without link) stays pending, the host field empty.
 */
export function SiteClientInfoPanel({ siteClientField, siteClientId, title, hint, clientSelectionGuard }: SiteClientInfoPanelProps) {
  const { t } = useTranslation('clientSheet');
  const form = useFormContext();
  const field = useFormField(siteClientField);
  const readOnly = field.disabled;
  const [state, setState] = useState<SiteClientPanelState>(INITIAL_PANEL_STATE);
  const pending = state.pending;

  const siteClients = getStoreByName('siteClient');
  const clients = getStoreByName('client');
  const siteClient = useStoreItem(siteClients, siteClientId);
  const effectiveClientId = pending ? pending.clientId : textOf(siteClient?.ClientId);
  const effectiveSiteId = pending ? pending.siteId : textOf(siteClient?.SiteId);
  const effectiveClient = useStoreItem(clients, effectiveClientId);

  const loadClient = useClientRelationsLoader();
  const loadSite = useSiteRelationsLoader();

  // What the host holds now, read at the time of a write (a resolution may end later).
  const hostValue = useRef(siteClientId);
  hostValue.current = siteClientId;
  const writeHost = useCallback((value: string | null) => form?.updateField(siteClientField, value), [form, siteClientField]);
  const clearHostIfSet = useCallback(() => {
    if (hostValue.current) writeHost(null);
  }, [writeHost]);

  const stateRef = useRef(state);
  stateRef.current = state;
  const effective = useRef({ client: effectiveClientId, site: effectiveSiteId });
  effective.current = { client: effectiveClientId, site: effectiveSiteId };

  const dispatch = useCallback(
    (event: SiteClientPanelEvent, refusal?: string | null) => {
      const step = siteClientPanelStep(stateRef.current, effective.current.client, effective.current.site, event);
      stateRef.current = step.state;
      setState(step.state);
      if (step.warnRefusal && refusal) notify.warning(refusal);
      if (step.clearHost) writeHost(null);
    },
    [writeHost],
  );

  const onClientChange = useCallback(
    (value: unknown) => {
      const id = textOf(value);
      if (!id) return dispatch({ kind: 'clientCleared' });
      const refusal = clientSelectionGuard?.(id) ?? null;
      dispatch({ kind: 'clientChosen', id, refused: refusal !== null }, refusal);
    },
    [dispatch, clientSelectionGuard],
  );
  const onSiteChange = useCallback(
    (value: unknown) => {
      const id = textOf(value);
      dispatch(id ? { kind: 'siteChosen', id } : { kind: 'siteCleared' });
    },
    [dispatch],
  );

  // Resolution of the pending choice; a newer choice abandons an older run.
  const guardRef = useRef(clientSelectionGuard);
  guardRef.current = clientSelectionGuard;
  const run = useRef(0);
  useEffect(() => {
    const mine = ++run.current;
    if (!pending) return;
    const current = () => run.current === mine;
    void (async () => {
      try {
        await Promise.all([loadClient(pending.clientId), loadSite(pending.siteId)]);
      } catch (error) {
        console.error(LOAD_FAILED, error);
        return;
      }
      if (!current() || !pending.autoResolve) return;
      const found = resolveSiteClientChoice(pending.clientId, pending.siteId);
      if (found.missingPair) console.warn(`[SiteClientInfoPanel] Aucun SiteClient pour client=${pending.clientId} site=${pending.siteId}`);
      if (!found.siteClientId) {
        clearHostIfSet();
        return;
      }
      if (!pending.clientId && found.clientId) {
        try {
          await loadClient(found.clientId);
        } catch (error) {
          console.error(LOAD_FAILED, error);
          return;
        }
        if (!current()) return;
        const refusal = guardRef.current?.(found.clientId) ?? null;
        if (refusal !== null) {
          notify.warning(refusal);
          const kept = { ...stateRef.current, pending: { ...pending, autoResolve: false } };
          stateRef.current = kept;
          setState(kept);
          clearHostIfSet();
          return;
        }
      }
      writeHost(found.siteClientId);
      const resolved = { ...stateRef.current, pending: null };
      stateRef.current = resolved;
      setState(resolved);
    })();
  }, [pending, loadClient, loadSite, writeHost, clearHostIfSet]);

  // A revert of the host record drops the pending choice.
  const entity = form?.storeName;
  const hostId = form?.itemId;
  useEffect(() => {
    if (!entity || !hostId) return undefined;
    return storeEventBus.subscribe((event) => {
      if (event.entity !== entity) return;
      const hit =
        ((event.kind === 'revert' || event.kind === 'revertCreate') && event.id === hostId) ||
        (event.kind === 'revertAll' && Array.isArray(event.items) && event.items.some((i) => (i as { id?: unknown })?.id === hostId));
      if (hit) dispatch({ kind: 'reverted' });
    });
  }, [entity, hostId, dispatch]);

  // The shown link's client comes with its site clients and anomalies.
  const linkClientId = textOf(siteClient?.ClientId);
  useEffect(() => {
    if (linkClientId) loadClient(linkClientId).catch((error: unknown) => console.error(LOAD_FAILED, error));
  }, [linkClientId, loadClient]);

  const linksVersion = useStoreVersion(siteClients);
  const siteConditions = useMemo(
    () => restrictionConditions(state.mode, 'site', effectiveClientId, effectiveSiteId),
    // The restriction follows the cached links.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [state.mode, effectiveClientId, effectiveSiteId, linksVersion],
  );
  const clientConditions = useMemo(
    () => restrictionConditions(state.mode, 'client', effectiveClientId, effectiveSiteId),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [state.mode, effectiveClientId, effectiveSiteId, linksVersion],
  );

  return (
    <ClientInfoPanelFrame
      title={title}
      hint={hint}
      tabsSiteClientId={pending ? null : siteClientId}
      clientSlot={
        <div data-panel-slot="client">
          <ClientCombobox
            label={t('infoPanel.client')}
            value={effectiveClientId ?? null}
            onChange={onClientChange}
            placeholder={t('infoPanel.searchClient')}
            queryConditions={clientConditions}
            readOnly={readOnly}
            readOnlyReason={field.readOnlyReason}
            isModified={field.isModified}
            error={effectiveClientId ? undefined : field.error}
          />
        </div>
      }
      siteSlot={
        <div data-panel-slot="site">
          <SiteCombobox
            label={t('infoPanel.site')}
            value={effectiveSiteId ?? null}
            onChange={onSiteChange}
            placeholder={t('infoPanel.searchSite')}
            queryConditions={siteConditions}
            favoriteSiteId={textOf(effectiveClient?.SiteId)}
            readOnly={readOnly}
            readOnlyReason={field.readOnlyReason}
            isModified={field.isModified}
            error={effectiveClientId && !effectiveSiteId ? field.error : undefined}
          />
        </div>
      }
    />
  );
}
