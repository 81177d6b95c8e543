import i18next from 'i18next';
import { beforeAll, expect, it } from 'vitest';
import { initI18n } from './i18n';
import { unreachableServerText } from '../../data/transport/unreachableServerText';

beforeAll(async () => {
  await initI18n(i18next, { lng: 'fr' });
});

it.each([
  ['fr', "Le serveur n'est pas joignable."],
  ['en', 'The server cannot be reached.'],
  ['es', 'No se puede contactar con el servidor.'],
])('an unreachable server is said in the interface language (%s)', async (language, text) => {
  await i18next.changeLanguage(language);
  await i18next.loadNamespaces('tabs');
  expect(unreachableServerText()).toBe(text);
});
