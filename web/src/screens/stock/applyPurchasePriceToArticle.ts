import type { EntityRecord } from '../../core/coreTypes';
import { idText, saveRecord, store } from './stockShared';
import * as coreOps from '../../modules/stock/coreOps';

const COMMAND = 'apply-purchase-price-to-article';

/**
 * Passes a purchase movement's price on to its article (the rule sets the article's purchase
 * price and its date), then saves the article when that changed it. Nothing without an
 * article, or when the article is not in the store.
 */
export async function applyPurchasePriceToArticle(movement: EntityRecord): Promise<void> {
  const articleId = idText(movement.ArticleId);
  const articles = store('article');
  if (!articleId || !articles.getById(articleId)) return;
  store('movement').run((endpoint) => coreOps.executeCommandRule(endpoint, movement, COMMAND, null));
  if (articles.isDirty(articleId)) await saveRecord('article', articleId);
}
