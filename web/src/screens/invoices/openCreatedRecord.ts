import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';

/** Opens the record a rule command answered as created (`_createdEntity`, `_createdId`). */
export async function openCreatedRecord(answer: Record<string, unknown> | null, logName: string): Promise<void> {
  const entity = answer?._createdEntity;
  const id = answer?._createdId;
  if (typeof entity !== 'string' || typeof id !== 'string' || id === '') {
    console.warn(`[${logName}] la rule n'a pas produit d'entité (pré-condition non satisfaite ?).`);
    return;
  }
  await openSheet(entity, id);
}
