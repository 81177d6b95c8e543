import type { CellTemplate } from './CellTemplate';
import { sanitizeHtml } from './sanitizeHtml';

const RICH_TEXT =
  'text-sm leading-relaxed whitespace-normal [&_ul]:list-disc [&_ol]:list-decimal [&_ul]:pl-5 [&_ol]:pl-5 [&_li]:my-0.5 [&_p]:my-0.5';

/** Rich text, cleaned, with its lists indented; nothing when nothing is left. */
export const htmlCellTemplate: CellTemplate = (value) => {
  const html = sanitizeHtml(value === null || value === undefined ? '' : String(value));
  if (html === '') return null;
  return <div className={RICH_TEXT} dangerouslySetInnerHTML={{ __html: html }} />;
};
