// The shared translation hook of the kit's controls: it must follow a change of language as
// react-i18next's hook does, and wait for a namespace that is not loaded yet.
import '../testing/withDom';
import i18next, { type BackendModule } from 'i18next';
import { act, Suspense } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, describe, expect, it } from 'vitest';
import { useInterfaceLanguage, useInterfaceTranslation } from './useInterfaceTranslation';

const TEXTS: Record<string, Record<string, Record<string, string>>> = {
  fr: { first: { hello: 'Bonjour' }, late: { bye: 'Au revoir' } },
  en: { first: { hello: 'Hello' }, late: { bye: 'Goodbye' } },
};

/** An instance whose namespace "late" arrives only when `release()` is called. */
async function instance() {
  const held: (() => void)[] = [];
  const backend: BackendModule = {
    type: 'backend',
    init: () => undefined,
    read: (lng, ns, done) => {
      const answer = () => done(null, TEXTS[lng]?.[ns] ?? {});
      if (ns === 'late') held.push(answer);
      else answer();
    },
  };
  const i18n = i18next.createInstance();
  await i18n.use(backend).init({ lng: 'fr', fallbackLng: 'fr', ns: ['first'], defaultNS: 'first', interpolation: { escapeValue: false } });
  return { i18n, release: () => held.splice(0).forEach((answer) => answer()) };
}

let root: Root | undefined;
let host: HTMLElement | undefined;
afterEach(() => {
  act(() => root?.unmount());
  host?.remove();
});

function Hello() {
  const { t } = useInterfaceTranslation('first');
  return <span>{`${t('hello')} (${useInterfaceLanguage()})`}</span>;
}
function Bye() {
  const { t } = useInterfaceTranslation('late');
  return <span>{t('bye')}</span>;
}

describe('useInterfaceTranslation', () => {
  it('draws every control again in a new language', async () => {
    const { i18n } = await instance();
    host = document.body.appendChild(document.createElement('div'));
    root = createRoot(host);
    act(() => root!.render(<I18nextProvider i18n={i18n}><Hello /><Hello /></I18nextProvider>));
    expect(host.textContent).toBe('Bonjour (fr)Bonjour (fr)');
    await act(async () => {
      await i18n.changeLanguage('en');
    });
    expect(host.textContent).toBe('Hello (en)Hello (en)');
  });

  it('waits for a namespace still loading, then shows its text', async () => {
    const { i18n, release } = await instance();
    host = document.body.appendChild(document.createElement('div'));
    root = createRoot(host);
    await act(async () => root!.render(<I18nextProvider i18n={i18n}><Suspense fallback="…"><Bye /></Suspense></I18nextProvider>));
    expect(host.textContent).toBe('…');
    await act(async () => {
      release();
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
    expect(host.textContent).toBe('Au revoir');
  });
});
