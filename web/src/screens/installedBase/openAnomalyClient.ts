import type { EntityRecord } from '../../core/coreTypes';
import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';

/** Opens (or brings forward) the sheet of the client an anomaly was found at; nothing without a client. */
export function openAnomalyClient(anomaly: EntityRecord): void {
  const clientId = anomaly.ClientId;
  if (typeof clientId !== 'string' || clientId === '') return;
  void openSheet('client', clientId);
}
