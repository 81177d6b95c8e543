import i18next from 'i18next';
import { beforeAll, describe, expect, it } from 'vitest';
import { tableText } from './tableText';

beforeAll(async () => {
  await i18next.init({
    lng: 'fr',
    fallbackLng: 'fr',
    resources: {
      fr: { genericTable: { 'statusBar.page': 'Page {{current}} sur {{total}}', 'statusBar.goTo': 'Aller à' } },
      en: { genericTable: { 'statusBar.page': 'Page {{current}} of {{total}}', 'statusBar.goTo': 'Go to' } },
    },
  });
});

describe('tableText', () => {
  it('answers each key and options as i18next does, asked twice, and follows the language and the loaded texts', async () => {
    const asks: [string, Record<string, unknown>?][] = [
      ['statusBar.goTo'],
      ['statusBar.page', { current: 1, total: 3 }],
      ['statusBar.page', { current: 2, total: 3 }],
      ['statusBar.page', { current: '2', total: 3 }],
      ['statusBar.page', { current: 1, total: 30 }],
    ];
    const expectSame = () => {
      for (const [key, options] of asks)
        for (let i = 0; i < 2; i++) expect(tableText(key, options)).toBe(i18next.t(key, { ns: 'genericTable', ...options }));
    };
    expectSame();
    expect(tableText('statusBar.page', { current: 2, total: 3 })).toBe('Page 2 sur 3');

    await i18next.changeLanguage('en');
    expect(tableText('statusBar.goTo')).toBe('Go to');
    expectSame();

    i18next.addResourceBundle('en', 'genericTable', { 'statusBar.goTo': 'Jump to' }, true, true);
    expect(tableText('statusBar.goTo')).toBe('Jump to');
    expectSame();

    // A text not loaded yet is its key, until its bundle arrives.
    expect(tableText('statusBar.later')).toBe('statusBar.later');
    i18next.addResource('en', 'genericTable', 'statusBar.later', 'Later');
    expect(tableText('statusBar.later')).toBe('Later');
    await i18next.changeLanguage('fr');
  });
});
