// The indexed documents of the embedded library and the trees the viewers show.

export const UCL_DOC_TYPES = ['PROGRESS', 'UCL', 'UCA', 'UC_GENERIC'] as const;
export type UclDocType = (typeof UCL_DOC_TYPES)[number];

export const UCL_DOC_TYPE_LABELS: Readonly<Record<UclDocType, string>> = {
  PROGRESS: 'Progress & chantiers',
  UCL: 'UCL — Front (TS Library)',
  UCA: 'UCA — API Métier',
  UC_GENERIC: 'Génériques',
};

/** A rule document or a development document. */
export interface UclDoc {
  /** The file name without ".md"; unique. */
  id: string;
  /** A rule's first three name parts, or a development document's id. */
  code: string;
  type: UclDocType;
  module: string;
  /** Ordering key within the module, shown before the title. */
  number: string;
  title: string;
  /** Folded search key. */
  search: string;
  raw: string;
}

export interface UclModuleNode {
  module: string;
  docs: UclDoc[];
}

export interface UclTypeNode {
  type: UclDocType;
  docCount: number;
  modules: UclModuleNode[];
}

/** A page of the user guide. */
export interface DocNode {
  /** The path below the guide's root without ".md". */
  id: string;
  title: string;
  fileName: string;
  obsolete: boolean;
  search: string;
  raw: string;
}

export interface GuideFolder {
  /** The full folder name, the grouping key. */
  folder: string;
  /** The folder's leading number as text, or empty. */
  prefix: string;
  label: string;
  searchLabel: string;
  obsolete: boolean;
  docs: DocNode[];
}

export interface ReleaseNote {
  version: string;
  raw: string;
  period?: { start: string; end: string };
}

/** The last segment of a path, less a final ".md" in any letter case. */
export function documentName(path: string): string {
  return path.slice(path.lastIndexOf('/') + 1).replace(/\.md$/i, '');
}
