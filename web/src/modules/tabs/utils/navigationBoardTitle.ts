import i18next from 'i18next';

/** The pinned home tab's title, in the interface language. */
export function navigationBoardTitle(): string {
  return i18next.t('navigationBoard:navigationBoard.title', { defaultValue: 'Navigation Board' });
}
