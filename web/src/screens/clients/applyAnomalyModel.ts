import { getStoreByName } from '../../data/stores/storeRegistry';
import * as coreOps from '../../modules/clientPanels/coreOps';

/** Fills a cached anomaly from an anomaly model (type, description, blocking flag); nothing without a model. */
export function applyAnomalyModel(anomalyId: string, modelId: string | null | undefined): void {
  if (!modelId) return;
  const anomalies = getStoreByName('anomaly')!;
  const anomaly = anomalies.getById(anomalyId);
  if (!anomaly) return;
  const result = anomalies.run((endpoint) => coreOps.executeCommandRule(endpoint, anomaly, 'apply-anomaly-model', { anomalyModelId: modelId }));
  if (result && typeof result === 'object' && Object.keys(result).length > 0) anomalies.updateItemLocally(anomalyId, result);
}
