// The screens' texts come from the text tables, in the user's language: a French text written
// in a screen's file (a button's title, a field's label, the text between two tags) is shown
// as it stands to English and Spanish users too.
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const SCREENS = path.dirname(fileURLToPath(import.meta.url));

function screenFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) return screenFiles(full);
    return entry.name.endsWith('.tsx') && !entry.name.includes('.test.') ? [full] : [];
  });
}

// French by its accents or by one of its short everyday words.
const FRENCH = /[àâçéèêëîïôûùüœ]|\b(?:le|la|les|des|du|une|aucun|aucune|page|suivante|ajouter|supprimer|enregistrer|annuler|valider|fermer|nouveau|nouvelle|oui|non|chargement|rechercher|modifier|ouvrir|créer)\b/i;
// A text the user reads: one of these attributes given a literal, or the text between two tags.
const SHOWN_ATTRIBUTE = /\b(?:title|aria-label|placeholder|alt|label|tooltip|emptyMessage|confirmLabel|ariaLabel)=(?:"([^"]*)"|\{'([^']*)'\}|\{"([^"]*)"\})/g;
const TAG_TEXT = />([^<>{}]*[A-Za-zÀ-ÿ]{2}[^<>{}]*)</g;
// What looks like tag text but is code (a comparison, an arrow, a call).
const CODE = /=>|&&|\|\||[();]/;

/** The French texts a file shows as written, each as "file: text". */
function frenchLiterals(file: string, source: string): string[] {
  const code = source.replace(/\/\*[\s\S]*?\*\//g, '').replace(/(^|[^:'"`])\/\/.*$/gm, '$1');
  const found: string[] = [];
  for (const pattern of [SHOWN_ATTRIBUTE, TAG_TEXT]) {
    for (const match of code.matchAll(pattern)) {
      const text = (match[1] ?? match[2] ?? match[3] ?? '').trim();
      if (text !== '' && FRENCH.test(text) && !CODE.test(text)) found.push(`${file}: ${text}`);
    }
  }
  return found;
}

describe('the screens\' texts', () => {
  it('finds a French title, label or tag text, and not a text taken from the tables', () => {
    const sample = [
      '<button title="Page précédente" aria-label={t(\'previous\')}>‹</button>',
      '<TextInput label="Modèle de commentaire" placeholder={t(\'pick\')} />',
      '<span>Aucune facture</span>',
      '<span>{t(\'none\')}</span> <b>{count} €</b> <i>N° {n}</i>',
      '// title="Nouvelle ligne" in a comment',
    ].join('\n');
    expect(frenchLiterals('sample.tsx', sample)).toEqual(['sample.tsx: Page précédente', 'sample.tsx: Modèle de commentaire', 'sample.tsx: Aucune facture']);
  });

  it('no screen shows a French text written in its file', () => {
    const found = screenFiles(SCREENS).flatMap((file) => frenchLiterals(path.relative(SCREENS, file), readFileSync(file, 'utf8')));
    expect(found).toEqual([]);
  });
});
