import { useEntityRelationsLoader } from './useEntityRelationsLoader';

const RELATIONS = ['siteClient', 'anomaly'];

/** Loads a client with its site clients and anomalies (once per id in a row). */
export function useClientRelationsLoader() {
  return useEntityRelationsLoader('client', RELATIONS);
}
