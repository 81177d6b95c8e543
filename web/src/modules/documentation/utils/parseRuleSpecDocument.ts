import { foldSearchText } from './foldSearchText';
import { capitalizeWord, humanizeIdentifier } from './identifierWords';
import { documentName, type UclDoc, type UclDocType } from './documentTypes';

const TYPE_OF_PREFIX: Readonly<Record<string, UclDocType>> = { UCL: 'UCL', UCA: 'UCA', UC: 'UC_GENERIC' };

/** The title a rule's name gives: its words after the first three parts, else its code. */
export function ruleSpecTitle(id: string): string {
  const parts = id.split('_');
  return humanizeIdentifier(parts.slice(3).join('_')) || parts.slice(0, 3).join('_');
}

/**
 * A rule document as its file name describes it: type, area and number are the first
 * three underscore-separated parts. An area of two words (CONTRAT_COLLECTIF) is read as one
 * word and a number, as every tool reading these names does. Nothing for a name of fewer than
 * three parts, with an empty area or number, or of another prefix.
 */
export function parseRuleSpecDocument(path: string, raw: string): UclDoc | null {
  const id = documentName(path);
  const parts = id.split('_');
  // An empty area or number ("UCL__x") names no place in the tree.
  if (parts.length < 3 || parts[1] === '' || parts[2] === '') return null;
  const type = Object.hasOwn(TYPE_OF_PREFIX, parts[0]!) ? TYPE_OF_PREFIX[parts[0]!]! : undefined;
  if (type === undefined) return null;
  const code = parts.slice(0, 3).join('_');
  const module = capitalizeWord(parts[1]!);
  const number = parts[2]!;
  const title = ruleSpecTitle(id);
  return { id, code, type, module, number, title, search: foldSearchText([id, code, module, title].join(' ')), raw };
}
