/**
 * The list and sheet configuration of an entity, looked up by endpoint. The catalogue is large
 * (50 lists with their sheet screens), so it is loaded on the first question only and indexed
 * once; questions asked while it loads wait for the same load.
 */
export interface EntityListConfig {
  endpoint: string;
  [member: string]: unknown;
}

type CatalogueLoader = () => Promise<Iterable<EntityListConfig> | Readonly<Record<string, EntityListConfig>>>;

let loadCatalogue: CatalogueLoader = async () => [];
let index: Promise<Map<string, EntityListConfig>> | undefined;

/** Names where the catalogue comes from (the list module registers its dynamic import). */
export function registerEntityListConfigs(loader: CatalogueLoader): void {
  loadCatalogue = loader;
  index = undefined;
}

export function getEntityListConfig(endpoint: string): Promise<EntityListConfig | undefined> {
  if (index === undefined) {
    const loading = loadCatalogue().then((catalogue) => {
      const entries = Symbol.iterator in catalogue ? [...(catalogue as Iterable<EntityListConfig>)] : Object.values(catalogue);
      return new Map(entries.map((entry) => [entry.endpoint, entry]));
    });
    // A failed load is tried again by the next question instead of failing every later one.
    loading.catch(() => {
      if (index === loading) index = undefined;
    });
    index = loading;
  }
  return index.then((byEndpoint) => byEndpoint.get(endpoint));
}
