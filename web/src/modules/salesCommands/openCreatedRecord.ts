// The end of every command that creates a record locally: the rule answers the new record's
// id, and its sheet opens in a tab where the user checks and saves it. A rule that made
// nothing, or an entity without a sheet, leaves a console trace and opens nothing; the user
// gets no message (the command's own preconditions have already spoken).
import { getEntityListConfig } from '../../utils/getEntityListConfig';
import { openSheet } from '../tabs/hooks/useTabNavigation';

export interface CreatedRecordAnswer {
  _createdId?: unknown;
  _createdEntity?: unknown;
}

export interface OpenCreatedRecordOptions {
  /** The trace when the entity has no sheet, given the id; by default it names the endpoint. */
  noSheetMessage?: (id: string) => string;
}

/**
 * Opens the sheet of the record a rule created, as `logName` traces it: `endpoint` is the
 * entity the command creates (the rule's `_createdEntity` is used when it is not given).
 * Answers the created id, or null when nothing was opened.
 */
export async function openCreatedRecord(
  logName: string,
  answer: CreatedRecordAnswer | Record<string, unknown> | null | undefined,
  endpoint?: string,
  options: OpenCreatedRecordOptions = {},
): Promise<string | null> {
  const created = answer?._createdId;
  if (typeof created !== 'string' || created === '') {
    console.warn(`[${logName}] la rule n'a pas produit d'entité (pré-condition non satisfaite ?).`);
    return null;
  }
  const entity = endpoint ?? (typeof answer?._createdEntity === 'string' ? answer._createdEntity : '');
  const config = entity === '' ? undefined : await getEntityListConfig(entity).catch(() => undefined);
  if (!config?.sheet) {
    console.warn(
      options.noSheetMessage?.(created) ??
        `[${logName}] entité '${entity}' créée localement (Id=${created}), mais pas de sheet configurée côté front.`,
    );
    return null;
  }
  await openSheet(entity, created);
  return created;
}
