// The page's own interface texts (sign-in page, menus), one namespace per top-level member of
// core/data/labels/interface.<language>.json, beside the label tables the core embeds.
import type { i18n } from 'i18next';
import en from '../../../../core/data/labels/interface.en.json';
import es from '../../../../core/data/labels/interface.es.json';
import fr from '../../../../core/data/labels/interface.fr.json';

export const INTERFACE_TEXTS = { fr, en, es } as const;

export function registerInterfaceTexts(instance: i18n): void {
  for (const [language, namespaces] of Object.entries(INTERFACE_TEXTS))
    for (const [namespace, table] of Object.entries(namespaces))
      instance.addResourceBundle(language, namespace, table, true, true);
}
