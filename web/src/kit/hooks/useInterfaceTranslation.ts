// The interface texts of one namespace, for controls mounted by the hundred. react-i18next's
// `useTranslation` copies every property of the translation service into a wrapper object and
// fixes a new `t` at each mount: the parameter page mounts some 2,500 of them (its rows and the
// fields inside them), which was a fifth of its opening. These share one `t` per instance,
// language and namespace, and re-render on a change of language, as that hook does by default.
import type { i18n as I18n, TFunction } from 'i18next';
import { useCallback, useContext, useSyncExternalStore } from 'react';
import { getI18n, I18nContext } from 'react-i18next';

const fixed = new WeakMap<I18n, Map<string, TFunction>>();

function useInstance(): I18n {
  const instance = useContext(I18nContext)?.i18n ?? getI18n();
  if (!instance) throw new Error('No translation service: initialise i18next with initReactI18next first.');
  return instance;
}

/** The interface language, re-rendering the caller when it changes. */
export function useInterfaceLanguage(): string {
  const instance = useInstance();
  const subscribe = useCallback(
    (wake: () => void) => {
      instance.on('languageChanged', wake);
      return () => instance.off('languageChanged', wake);
    },
    [instance],
  );
  const read = () => instance.language;
  return useSyncExternalStore(subscribe, read, read);
}

/**
 * `t` of `ns` in the interface language and the service itself. A namespace not loaded yet
 * suspends the caller until it is, as `useTranslation` does.
 */
export function useInterfaceTranslation(ns: string): { t: TFunction; i18n: I18n } {
  const instance = useInstance();
  const language = useInterfaceLanguage();
  let byKey = fixed.get(instance);
  if (!byKey) fixed.set(instance, (byKey = new Map()));
  const key = `${language}\n${ns}`;
  let t = byKey.get(key);
  if (!t) {
    const ready = (instance.isInitialized || instance.initializedStoreOnce) && (!instance.languages?.length || instance.hasLoadedNamespace(ns));
    if (!ready) throw new Promise<void>((resolve) => void instance.loadNamespaces(ns, () => resolve()));
    t = instance.getFixedT(language, ns) as TFunction;
    byKey.set(key, t);
  }
  return { t, i18n: instance };
}
