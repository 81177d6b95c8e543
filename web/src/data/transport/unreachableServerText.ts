import i18next from 'i18next';

const FRENCH = "Le serveur n'est pas joignable.";

/** What a request that could not reach the server says, in the interface's language (never the browser's own text). */
export function unreachableServerText(): string {
  const text = i18next.isInitialized ? i18next.t('tabs:connection.unreachable', { defaultValue: FRENCH }) : FRENCH;
  return typeof text === 'string' && text !== '' ? text : FRENCH;
}
