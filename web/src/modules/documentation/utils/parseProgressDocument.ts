import { foldSearchText } from './foldSearchText';
import { capitalizeWord, humanizeIdentifier } from './identifierWords';
import { documentName, type UclDoc } from './documentTypes';
import { firstHeadingTitle } from './parseGuideDocument';

const WORK_ORDER = /^chantier-(\d+)-(.*)$/i;
const PROGRESS_LOG = /^progress_(.*)$/i;
const DEVELOPMENT_GUIDE = /^dev-(\d+)-(.*)$/i;

/**
 * A development document: the work orders (chantier-<nn>-<slug>) and their index
 * (CHANTIERS), the progress logs (PROGRESS_<subject>), and the developers' guides
 * (dev-<nn>-<slug>, titled by their first heading). Any other document of the folder
 * (screen notes, acceptance plans) is carried but not listed.
 */
export function parseProgressDocument(path: string, raw: string): UclDoc | null {
  const id = documentName(path);
  const base = { id, code: id, type: 'PROGRESS' as const, raw };
  if (id.toUpperCase() === 'CHANTIERS') {
    const title = 'Index des chantiers';
    return { ...base, module: 'Chantiers', number: '00', title, search: foldSearchText([id, 'chantier', title].join(' ')) };
  }
  const order = WORK_ORDER.exec(id);
  if (order) {
    const [, digits, rest] = order as unknown as [string, string, string];
    const title = `${digits} : ${capitalizeWord(rest.replace(/-/g, ' '))}`;
    return { ...base, module: 'Chantiers', number: digits, title, search: foldSearchText([id, 'chantier', title].join(' ')) };
  }
  const guide = DEVELOPMENT_GUIDE.exec(id);
  if (guide) {
    const [, digits, rest] = guide as unknown as [string, string, string];
    const title = firstHeadingTitle(raw) ?? `${digits} : ${capitalizeWord(rest.replace(/-/g, ' '))}`;
    return { ...base, module: 'Développement', number: digits, title, search: foldSearchText([id, 'développement', title].join(' ')) };
  }
  const log = PROGRESS_LOG.exec(id);
  if (log) {
    const [first = '', ...others] = log[1]!.split('_');
    const subject = capitalizeWord(first);
    const title = others.length > 0 ? `${subject} (${humanizeIdentifier(others.join('_'))})` : subject;
    return { ...base, module: 'Modules', number: '', title, search: foldSearchText([id, subject, title].join(' ')) };
  }
  return null;
}
