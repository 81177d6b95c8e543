import { type ReactNode, useMemo } from 'react';
import { RichTextBlock } from '../components/blocks/RichTextBlock';

export interface PageFooterLetterhead {
  footerHtml?: string | null;
  footerUrl?: string | null;
}

/** The footer of a page from the agency's letterhead; nothing when it has no text and no image used. */
export function pageFooterOf(letterhead: PageFooterLetterhead | null | undefined, showImage: boolean): ReactNode {
  const html = letterhead?.footerHtml ?? '';
  const image = showImage && letterhead?.footerUrl ? letterhead.footerUrl : null;
  if (!html && !image) return null;
  return (
    <>
      {html ? <RichTextBlock html={html} className="footer-mentions" /> : null}
      {image ? <img src={image} alt="" style={{ width: '100%', display: 'block' }} /> : null}
    </>
  );
}

/** The preview's page footer, built again only when the letterhead's footer or the image flag changes. */
export function usePageFooter(letterhead: PageFooterLetterhead | null | undefined, showImage: boolean): ReactNode {
  const html = letterhead?.footerHtml;
  const url = letterhead?.footerUrl;
  return useMemo(() => pageFooterOf({ footerHtml: html, footerUrl: url }, showImage), [html, url, showImage]);
}
