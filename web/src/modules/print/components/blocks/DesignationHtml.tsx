import { sanitizeHtml } from '../../../tables/cells/sanitizeHtml';

/** A line's designation, cleaned of anything but the rich-text markup. */
export function DesignationHtml({ html }: { html: string | undefined }) {
  return <div className="designation" dangerouslySetInnerHTML={{ __html: sanitizeHtml(html) }} />;
}
