import type { EntityRecord } from '../../core/coreTypes';
import { loadEntityRelations } from '../../data/relations/loadEntityRelations';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';
import * as coreOps from '../../modules/articles/coreOps';

const DUPLICATE_COMMAND = 'duplicate-article';

/**
 * Saves the article, reloads it with the records around it (its components), has the article
 * rules make the copy, and opens the copy's sheet in a tab of its own; the original stays open.
 * A save or reload that fails stops here (the store has told the user); a save refused by
 * validation does not, so the copy is made from the article as it stands.
 */
export async function duplicateArticle(article: EntityRecord): Promise<void> {
  const id = typeof article.Id === 'string' && article.Id !== '' ? article.Id : null;
  if (id === null) return;
  const articles = getStoreByName('article');
  if (!articles) return;
  try {
    // A refusal by validation resolves (its message box shown) and the copy goes on.
    await articles.save(id);
  } catch {
    // The store has shown why the save failed: nothing is copied.
    return;
  }
  try {
    await loadEntityRelations('article', id);
  } catch (error) {
    console.warn(`[duplicateArticle] article ${id} not reloaded, nothing copied:`, error);
    return;
  }
  const source = articles.getById(id) ?? article;
  const answer = articles.run((endpoint) => coreOps.executeCommandRule(endpoint, source, DUPLICATE_COMMAND, null));
  const createdId = answer?._createdId;
  if (typeof createdId !== 'string' || createdId === '') return;
  await openSheet('article', createdId);
}
