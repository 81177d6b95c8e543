import { getStoreByName } from '../../data/stores/storeRegistry';
import * as coreOps from '../../core/ops.generated';

const COMPONENT_PAGE = 500;

/**
 * Loads the component rows of the chosen articles that may be composite (not cached, or of
 * type "O") and have none cached yet, with each component's article, so that the line rules
 * can expand a composite article without asking the server. Answers false when the load failed.
 */
export async function preloadCompositeComponents(articleIds: readonly string[]): Promise<boolean> {
  const articles = getStoreByName('article');
  const components = getStoreByName('componentArticle');
  if (!articles || !components) return true;
  const cachedMains = new Set<string>();
  for (const row of components.itemsCache.values()) if (typeof row.MainArticleId === 'string') cachedMains.add(row.MainArticleId);
  const needed = articleIds.filter((id) => {
    const article = articles.getById(id);
    return (!article || article.Type === 'O') && !cachedMains.has(id);
  });
  if (needed.length === 0) return true;
  const filter = coreOps.flatAnd([coreOps.ruleIn('MainArticleId', needed)!]);
  const { error } = await components.loadPage({
    pageSize: COMPONENT_PAGE,
    page: 1,
    filterTree: filter,
    relations: ['Component'],
    navigationToStore: { Component: 'article' },
  });
  return error === undefined;
}
