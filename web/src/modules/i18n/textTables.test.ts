// The English and Spanish text tables against the French one: a text copied from French and left
// untranslated shows French in the other interfaces, and a label key that no table holds shows
// the French text a catalogue carries beside it (or the key) whatever the language.
import { readFileSync, readdirSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { ACCESS_MESSAGES } from '../../generated/access';
import { LABEL_TABLES } from '../../generated/labels';
import { INTERFACE_TEXTS } from './interfaceTexts';

type Tree = { [key: string]: string | Tree };

function leaves(node: Tree, prefix = '', out = new Map<string, string>()): Map<string, string> {
  for (const [key, value] of Object.entries(node)) {
    if (typeof value === 'string') out.set(`${prefix}${key}`, value);
    else leaves(value, `${prefix}${key}.`, out);
  }
  return out;
}

function tables(language: 'fr' | 'en' | 'es'): Map<string, string> {
  return leaves({
    ...(LABEL_TABLES[language] as unknown as Tree),
    ...(INTERFACE_TEXTS[language] as unknown as Tree),
    access: ACCESS_MESSAGES[language] as unknown as Tree,
  });
}

// Words written the same in French and in the other language (names, codes, words both share):
// a text made of these only may stand as the French one does. Anything else left equal to the
// French text is French that was not translated.
const SHARED_WORDS: Record<'en' | 'es', string> = {
  en: `Absent absent Accent Action Anomalies Application Article Articles Batigest Cascade Case Cases Catalogue
    Charge Chorus Classification Client Clients Code Coefficient Commission Commissions Condition Conditions
    Configuration Confirmation Connect Contact Contacts Copies Date Dates Description Dev Distance
    Documentation Documents E-mail Email Export Extranet Fax Format Google Graduation Identification Image
    Import Inaccessible Info Information Inst Instruction Intervention Interventions Introduction Invalid
    Item Latitude Listing Local Longitude Mail Maintenance Maps Max Mention Min Mirel Mobile Modules
    Navigation Note Notes Options Ovrek Page Pages Planning Port Position Pro Prospect Provision Public Rule
    Sage Service Siret Site Sites SMS Source Standard Stock Suggestions Support Table Tables Tech Template Templates test
    Tickets Total Transport Type Urgent Use Validation Version Versions Volume Vorlane WebSocket Word Ex km
    minutes n order value`,
  es: `Chorus Combustible Disponible disponible E-mail Email Extranet Fax Fin gar Google Grandes Info Inst
    Local Maps Mirel Mobile Normales Ovrek Pro Sage Batigest Connect Siret Stock Tickets Total Vorlane
    WebSocket Word Ex km order value`,
};

// The words of a text, marks, digits and placeholders' braces set apart.
const words = (text: string) => text.split(/[^\p{L}-]+/u).filter((w) => /\p{Ll}/u.test(w));

function untranslated(language: 'en' | 'es'): string[] {
  const shared = new Set(SHARED_WORDS[language].split(/\s+/));
  const french = tables('fr');
  const other = tables(language);
  return [...french]
    .filter(([key, text]) => other.get(key) === text && words(text).some((w) => !shared.has(w)))
    .map(([key, text]) => `${key}: ${text}`);
}

describe('the English and Spanish text tables', () => {
  it.each(['en', 'es'] as const)('hold no French text left untranslated in %s', (language) => {
    expect(untranslated(language)).toEqual([]);
  });

  it('tell a French copy from a shared word', () => {
    const shared = new Set(SHARED_WORDS.en.split(/\s+/));
    expect(words('Tri croissant (A - Z)').filter((w) => !shared.has(w))).toEqual(['Tri', 'croissant']);
    expect(words('Info {{order}}').filter((w) => !shared.has(w))).toEqual([]);
  });
});

// Every "namespace:key" a filter catalogue names, with the French text it carries.
function catalogueLabelKeys(): Map<string, string | undefined> {
  const dir = new URL('../../../../core/data/catalogues/filters/', import.meta.url);
  const found = new Map<string, string | undefined>();
  const visit = (node: unknown): void => {
    if (Array.isArray(node)) node.forEach(visit);
    else if (node && typeof node === 'object') {
      const { labelKey, labelFr } = node as { labelKey?: unknown; labelFr?: unknown };
      if (typeof labelKey === 'string') found.set(labelKey, typeof labelFr === 'string' ? labelFr : undefined);
      Object.values(node).forEach(visit);
    }
  };
  for (const file of readdirSync(dir).filter((f) => f.endsWith('.json'))) visit(JSON.parse(readFileSync(new URL(file, dir), 'utf8')));
  return found;
}

describe('the filter catalogues\' label keys', () => {
  const keys = catalogueLabelKeys();

  it('are all found', () => {
    expect(keys.size).toBeGreaterThan(100);
  });

  it.each(['fr', 'en', 'es'] as const)('each have a text in %s, the French one the catalogue\'s', (language) => {
    const texts = tables(language);
    const missing = [...keys.keys()].filter((k) => !texts.has(k.replace(':', '.')));
    expect(missing).toEqual([]);
    if (language === 'fr')
      for (const [key, labelFr] of keys) if (labelFr !== undefined) expect(texts.get(key.replace(':', '.')), key).toBe(labelFr);
  });
});
