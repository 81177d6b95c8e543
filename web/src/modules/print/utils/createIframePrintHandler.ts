import type { RefObject } from 'react';
import { buildPrintDocument } from './buildPrintDocument';
import { loadFontFaceCss } from './loadFontFaceCss';
import { snapshotPreview } from './snapshotPreview';
import { waitForFonts } from './waitForFonts';
import { withFullRender } from './withFullRender';

/** The preview container itself, or the one inside the given root. */
function previewContainer(root: HTMLElement): HTMLElement {
  return root.classList.contains('preview-container') ? root : (root.querySelector<HTMLElement>('.preview-container') ?? root);
}

/**
 * The browser's print of a preview: every page rendered, copied with its fonts into a hidden
 * frame, printed through the browser's dialog; the frame goes one second later.
 */
export function createIframePrintHandler(rootRef: RefObject<HTMLElement | null>): () => Promise<void> {
  return async () => {
    const root = rootRef.current;
    if (!root) return;
    try {
      const container = previewContainer(root);
      const snapshot = await withFullRender(container, () => snapshotPreview(container));
      const css = await loadFontFaceCss(snapshot.fontFamily);
      const frame = document.createElement('iframe');
      frame.setAttribute('aria-hidden', 'true');
      frame.style.cssText = 'position:fixed;right:0;bottom:0;width:0;height:0;border:0;visibility:hidden';
      document.body.appendChild(frame);
      try {
        const doc = frame.contentDocument!;
        doc.open();
        doc.write(buildPrintDocument(snapshot, css));
        doc.close();
        await waitForFonts(doc, snapshot.fontFamily);
        frame.contentWindow!.focus();
        frame.contentWindow!.print();
      } finally {
        setTimeout(() => frame.remove(), 1000);
      }
    } catch (error) {
      console.error('Print error:', error);
    }
  };
}
