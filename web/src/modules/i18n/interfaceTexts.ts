// The page's own interface texts (sign-in page, menus), one namespace per top-level member of
// core/data/labels/interface.<language>.json, all languages at once: the page fetches one
// language at a time (languageTables.ts); this whole table is for checks over every language.
import en from '../../../../core/data/labels/interface.en.json';
import es from '../../../../core/data/labels/interface.es.json';
import fr from '../../../../core/data/labels/interface.fr.json';

export const INTERFACE_TEXTS = { fr, en, es } as const;
