import { loadEntityRelations } from '../../data/relations/loadEntityRelations';

/**
 * Loads an article's stock per depot and per vehicle afresh, each time its stock is shown
 * (other users and the technicians' movements change it); a failure leaves what is cached.
 */
export async function loadArticleStock(articleId: string): Promise<void> {
  try {
    await loadEntityRelations('article', articleId, ['articleDepot', 'vehicleStock']);
  } catch (error) {
    console.error('Failed to load stock relations:', error);
  }
}
