// The embedded library over a small fixture tree: how each naming rule indexes, titles and
// orders a document, the folded search, the lookups of the rule links, and the three trees.
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import {
  buildDocumentationLibrary,
  documentationLibrary,
  replaceDocumentationCollections,
  restoreEmbeddedDocumentationCollections,
} from './state/documentationLibrary';
import { getGuideDoc, getUclDoc, resolveUclDocId } from './state/libraryLookups';
import { FIXTURE_COLLECTIONS } from './testing/fixtureCollections';
import { buildGuideTree, defaultGuideDocId, filterGuideTree } from './utils/buildGuideTree';
import { filterUclTree } from './utils/filterUclTree';
import { foldSearchText } from './utils/foldSearchText';
import { parseGuideDocument } from './utils/parseGuideDocument';
import { parseProgressDocument } from './utils/parseProgressDocument';
import { compareVersionsDesc, parseReleaseNote } from './utils/parseReleaseNote';
import { matchesAllTokens, searchTokens } from './utils/searchTokens';

beforeAll(() => replaceDocumentationCollections(FIXTURE_COLLECTIONS));
afterAll(() => restoreEmbeddedDocumentationCollections());

const DEVIS_017 = 'UCL_DEVIS_017_QuotationRecomputeAllLinesCommand';
const lib = () => documentationLibrary();
const doc = (id: string) => {
  const found = getUclDoc(id);
  return found && { type: found.type, code: found.code, module: found.module, number: found.number, title: found.title };
};
const guide = (id: string) => getGuideDoc(id)?.title;
const treeIds = (tokens: string[]) =>
  filterUclTree(lib().uclTree, tokens).map((t) => [t.type, t.docCount, t.modules.map((m) => [m.module, m.docs.map((d) => d.id)])]);
const page = (folder: string, file: string) => parseGuideDocument(`/dev-docs/6 - Manuel Utilisateur/${folder}/${file}.md`, `# ${file}`)!;

const CASES: [string, () => unknown, unknown][] = [
  // Folding and tokens.
  ['accents, signs and leading zeros fold away', () => foldSearchText('Élément n°007'), 'elementn7'],
  ['a cedilla, a comma and a currency sign', () => foldSearchText('Ça coûte 0,50 €'), 'cacoute50'],
  ['a run of zeros keeps one', () => foldSearchText('Lot 000 et 0100'), 'lot0et100'],
  ['extra spaces make no empty token', () => searchTokens('  devis   017 '), ['devis', '17']],
  ['a query of signs only has no token', () => searchTokens(' — ; '), []],
  ['the folded key holds the area and number', () => getUclDoc(DEVIS_017)!.search.includes('ucldevis17'), true],
  ['the query finds the quotation rule', () => matchesAllTokens(getUclDoc(DEVIS_017)!.search, searchTokens('  devis   017 ')), true],
  ['a token may span two words', () => matchesAllTokens(foldSearchText('Contrat Collectif'), ['tcol']), true],
  // Rule documents.
  ['a rule: type, area, number and title from its name', () => doc(DEVIS_017), { type: 'UCL', code: 'UCL_DEVIS_017', module: 'Devis', number: '017', title: 'Quotation Recompute All Lines Command' }],
  ['a two-word area reads as one word and a number', () => doc('UCL_TYPE_CONTRAT_001_NextMaintenanceModeExclusivity'), { type: 'UCL', code: 'UCL_TYPE_CONTRAT', module: 'Type', number: 'CONTRAT', title: '001 Next Maintenance Mode Exclusivity' }],
  ['a server operation', () => doc('UCA_DEVIS_003_QuotationSendEmail')?.type, 'UCA'],
  ['the generic routine', () => doc('UC_GENERIC_001_ApiPriceVerification'), { type: 'UC_GENERIC', code: 'UC_GENERIC_001', module: 'Generic', number: '001', title: 'Api Price Verification' }],
  ['a name of two parts is not indexed', () => getUclDoc('UCL_DEVIS'), undefined],
  ['another prefix is not indexed', () => getUclDoc('XYZ_DEVIS_001_Other'), undefined],
  // Development documents.
  ['the work orders\' index', () => doc('CHANTIERS'), { type: 'PROGRESS', code: 'CHANTIERS', module: 'Chantiers', number: '00', title: 'Index des chantiers' }],
  ['a work order', () => doc('chantier-05-sheet-plumbing'), { type: 'PROGRESS', code: 'chantier-05-sheet-plumbing', module: 'Chantiers', number: '05', title: '05 : Sheet plumbing' }],
  ['a front-end progress log', () => doc('PROGRESS_FRONT_achat')?.title, 'Front (achat)'],
  ['a progress log with capitals after its subject', () => doc('PROGRESS_article_NO_API')?.title, 'Article (NO API)'],
  ['a progress log of one word', () => doc('PROGRESS_client'), { type: 'PROGRESS', code: 'PROGRESS_client', module: 'Modules', number: '', title: 'Client' }],
  ['a developers\' guide, titled by its first heading', () => {
    const { raw: _, search: __, ...rest } = parseProgressDocument('/dev-docs/4 - Spécifications/41 - Progress/dev-02-record-flow.md', '# Le trajet d\'un enregistrement\n\ntexte')!;
    return rest;
  }, { id: 'dev-02-record-flow', code: 'dev-02-record-flow', type: 'PROGRESS', module: 'Développement', number: '02', title: "Le trajet d'un enregistrement" }],
  ['a developers\' guide without a heading, titled by its name', () => parseProgressDocument('/x/DEV-07-add-a-rule.md', 'texte')?.title, '07 : Add a rule'],
  ['an acceptance plan is carried, not indexed', () => getUclDoc('RECETTE_planification_plan'), undefined],
  ['a screen note is carried, not indexed', () => getUclDoc('SPEC_FRONT_devis'), undefined],
  // Lookups.
  ['a rule name that is a document id', () => resolveUclDocId(DEVIS_017), DEVIS_017],
  ['a file name', () => resolveUclDocId(`${DEVIS_017}.md`), DEVIS_017],
  ['a rule without a document of its own: its first three parts', () => resolveUclDocId('UCL_DEVIS_017_QuotationLinesTotals'), DEVIS_017],
  ['any name of the collective contract area: the area\'s first document', () => resolveUclDocId('UCL_CONTRAT_COLLECTIF_099_Whatever'), 'UCL_CONTRAT_COLLECTIF_001_CollectiveContractDefaults'],
  ['a removed rule gives nothing', () => resolveUclDocId('UCL_OLD_001_Removed'), undefined],
  ['a short name gives nothing', () => resolveUclDocId('UCL_DEVIS'), undefined],
  ['an empty name gives nothing', () => [resolveUclDocId(''), resolveUclDocId(null), getUclDoc(''), getGuideDoc(undefined)], [undefined, undefined, undefined, undefined]],
  // The rule tree.
  ['types in their order, modules alphabetically, numbers as text', () => treeIds([]), [
    ['PROGRESS', 7, [['Chantiers', ['CHANTIERS', 'chantier-02-print-engine', 'chantier-05-sheet-plumbing']], ['Modules', ['PROGRESS_FRONT_achat', 'PROGRESS_FRONT_contrat_collectif', 'PROGRESS_article_NO_API', 'PROGRESS_client']]]],
    ['UCL', 7, [
      ['Contrat', ['UCL_CONTRAT_005_ContractRenewal', 'UCL_CONTRAT_COLLECTIF_001_CollectiveContractDefaults', 'UCL_CONTRAT_COLLECTIF_002_CollectiveContractEndDateComputation']],
      ['Devis', [DEVIS_017, 'UCL_DEVIS_02_LegacyDiscount', 'UCL_DEVIS_100_QuotationArchive']],
      ['Type', ['UCL_TYPE_CONTRAT_001_NextMaintenanceModeExclusivity']],
    ]],
    ['UCA', 2, [['Contrat', ['UCA_CONTRAT_COLLECTIF_010_CollectiveContractBilling']], ['Devis', ['UCA_DEVIS_003_QuotationSendEmail']]]],
    ['UC_GENERIC', 1, [['Generic', ['UC_GENERIC_001_ApiPriceVerification']]]],
  ]],
  ['searching contrat collectif keeps matching documents, counted again', () => treeIds(searchTokens('contrat collectif')), [
    ['PROGRESS', 1, [['Modules', ['PROGRESS_FRONT_contrat_collectif']]]],
    ['UCL', 2, [['Contrat', ['UCL_CONTRAT_COLLECTIF_001_CollectiveContractDefaults', 'UCL_CONTRAT_COLLECTIF_002_CollectiveContractEndDateComputation']]]],
    ['UCA', 1, [['Contrat', ['UCA_CONTRAT_COLLECTIF_010_CollectiveContractBilling']]]],
  ]],
  // The user guide.
  ['folders by number, two of one number in path order', () => lib().guideTree.map((f) => [f.prefix, f.label, f.obsolete]), [
    ['61', 'Article', true], ['62', 'Client', true], ['63', 'Devis', true], ['64', 'Comprendre Vorlane2', false], ['65', 'Appel', false],
    ['90', 'Bon de livraison', false], ['90', 'Destinataire de dechets', false],
  ]],
  ['pages by file name, numbers compared as numbers', () => lib().guideTree[3]!.docs.map((d) => d.fileName), ['01-introduction', '2-navigation', '10-glossaire']],
  ['a page at the guide\'s root is not indexed', () => [getGuideDoc('README'), lib().guideById.size], [undefined, 9]],
  ['a page without a level-1 heading is titled from its file name', () => guide('65 - Appel/03-l-echeancier-d-une-prestation'), 'l echeancier d une prestation'],
  ['a page titled by its level-1 heading', () => guide('90 - Bon de livraison/01-creer-un-bon-de-livraison'), 'Créer un bon de livraison'],
  ['an unnumbered folder sorts first', () => buildGuideTree([page('64 - Comprendre', '01-a'), page('Annexes', 'lexique')]).map((f) => [f.prefix, f.label]), [['', 'Annexes'], ['64', 'Comprendre']]],
  ['the guide opens on the first current page', () => defaultGuideDocId(lib().guideTree), '64 - Comprendre Vorlane2/01-introduction'],
  ['all folders obsolete: the first folder\'s first page', () => defaultGuideDocId(buildGuideTree([page('62 - Client', '01-b'), page('61 - Article', '01-a')])), '61 - Article/01-a'],
  ['an empty guide has no page to open', () => defaultGuideDocId([]), undefined],
  ['searching matches a folder label with the page titles', () => filterGuideTree(lib().guideTree, searchTokens('livraison')).map((f) => f.docs.map((d) => d.id)), [['90 - Bon de livraison/01-creer-un-bon-de-livraison']]],
  ['searching a folder label keeps all its pages', () => filterGuideTree(lib().guideTree, searchTokens('comprendre')).map((f) => f.docs.length), [3]],
  // Release notes.
  ['notes newest first, a version read from the text', () => lib().releaseNotes.map((n) => n.version), ['2026.10.1', '2026.9.6', '2026.4.1']],
  ['the covered period', () => lib().releaseNotes.map((n) => n.period), [undefined, { start: '2026-09-10', end: '2026-09-18' }, { start: '2026-03-19', end: '2026-03-27' }]],
  ['a version without its v', () => parseReleaseNote('./content/notes.md', 'Vorlane2 2026.10.1.').version, '2026.10.1'],
  ['no version in the text: the file name', () => parseReleaseNote('./content/brouillon.md', 'Rien').version, 'brouillon'],
  ['versions compare part by part, a missing part as 0', () => ['2026.9', '2026.10.1', '2026.9.6', '2026.9.0'].sort(compareVersionsDesc), ['2026.10.1', '2026.9.6', '2026.9', '2026.9.0']],
  // An empty library.
  ['no document: empty indexes and trees', () => {
    const empty = buildDocumentationLibrary({ ruleSpecs: {}, devDocs: {}, userGuide: {}, releaseNotes: {} });
    return [empty.uclDocs.length, empty.uclTree, empty.guideTree, empty.releaseNotes];
  }, [0, [], [], []]],
];

describe('the documentation library', () => {
  it.each(CASES)('%s', (_, actual, expected) => {
    expect(actual()).toEqual(expected);
  });
});

describe('files that fit no naming rule', () => {
  it('are skipped without a word', () => {
    const spies = (['log', 'warn', 'error'] as const).map((m) => vi.spyOn(console, m).mockImplementation(() => undefined));
    const odd = buildDocumentationLibrary({
      ruleSpecs: {
        '/dev-docs/4 - Spécifications/42 - Use Cases/README.md': '# Lisez-moi',
        '/dev-docs/4 - Spécifications/42 - Use Cases/422 - Ts Library/UCL__.md': '',
        '/dev-docs/4 - Spécifications/42 - Use Cases/422 - Ts Library/ucl_devis_001_lower.md': '# ?',
      },
      devDocs: { '/dev-docs/4 - Spécifications/41 - Progress/notes de réunion.md': '# Réunion', '/dev-docs/4 - Spécifications/41 - Progress/.md': '' },
      userGuide: { '/dev-docs/6 - Manuel Utilisateur/index.md': '# Index', '/dev-docs/README.md': '# Racine' },
      releaseNotes: {},
    });
    expect([odd.uclDocs.map((d) => d.id), odd.uclTree, odd.guideTree, odd.guideById.size]).toEqual([[], [], [], 0]);
    for (const spy of spies) expect(spy).not.toHaveBeenCalled();
  });
});
