import { useEntityRelationsLoader } from './useEntityRelationsLoader';

const RELATIONS = ['siteClient'];

/** Loads a site with its site clients (once per id in a row). */
export function useSiteRelationsLoader() {
  return useEntityRelationsLoader('site', RELATIONS);
}
