// Dates written in titles and banners: the interface language's day/month/year, never the
// browser's own format nor the stored yyyy-mm-dd.
import i18next from 'i18next';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import type { EntityRecord } from '../../../core/coreTypes';
import { loadScreenTexts } from '../../../kit/texts/i18n';
import { ENTITY_LIST_CONFIGS } from './ENTITY_LIST_CONFIGS';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { formatInterfaceDate } from '../../../kit/dates/formatInterfaceDate';

useNodeCore([]);
beforeAll(async () => {
  await initKitTexts();
  await loadScreenTexts(i18next);
});
afterAll(() => i18next.changeLanguage('fr'));

describe('dates in titles', () => {
  it.each([
    ['fr', '2026-12-25', '25/12/2026'],
    ['en', '2026-12-25', '25/12/2026'],
    ['es', '2026-12-25', '25/12/2026'],
    ['en', '2026-12-25T23:30:00', '25/12/2026'],
    ['en', new Date(2026, 11, 25, 9, 15), '25/12/2026'],
    ['es', '2026-02-30', ''],
    ['fr', 'demain', ''],
    ['fr', null, ''],
  ] as const)('%s: %o is written %j', (language, value, shown) => {
    expect(formatInterfaceDate(value, language)).toBe(shown);
  });

  it.each([
    ['fr', 'movement', { Date: '2026-12-25T00:00:00' }, 'Mvt 25/12/2026'],
    ['en', 'movement', { Date: '2026-12-25T00:00:00' }, 'Mvt 25/12/2026'],
    ['en', 'technicianUnavailability', { StartDatetime: '2026-12-25T08:00:00' }, '25/12/2026'],
    ['es', 'bankDeposit', { Date: '2026-12-25' }, '25/12/2026'],
    ['en', 'workDay', { Date: '2026-12-25' }, '25/12/2026'],
    ['es', 'planning', { StartDateSelection: '2026-12-25' }, '25/12/2026'],
  ] as const)('%s: a %s sheet of %o is titled %j', async (language, endpoint, record, title) => {
    await i18next.changeLanguage(language);
    expect(ENTITY_LIST_CONFIGS[endpoint]!.getSheetTitle(record as EntityRecord)).toBe(title);
  });
});
