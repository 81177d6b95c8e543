import previewStyles from '../styles/preview.css?raw';
import { escapeHtml } from './escapeHtml';
import { printFontFamilyName } from './printFontFamilyName';
import type { PrintSnapshot } from './PrintSnapshot';

// Every rule important, to beat the zoom and grid the snapshot's inline styles carry. The
// wrapper must not stay a flex container: the print engine would then ignore the page breaks
// after its children and print everything as one page. A page is half a millimetre short of
// the sheet: WebKit's A4 sheet is a fraction of a pixel shorter than 297 mm, and a page of
// exactly 297 mm spills a blank sheet after every page.
function printOverrides(fontFamily: string): string {
  return `@page { size: A4; margin: 0; }
html, body { margin: 0 !important; padding: 0 !important; background: #fff !important; font-family: "${fontFamily}", sans-serif !important; }
.preview-container, .preview-container * { font-family: var(--preview-font-family, "Inter", sans-serif) !important; }
.preview-container { height: auto !important; overflow: visible !important; position: static !important; display: block !important; }
.preview-pages-wrapper { display: block !important; flex-direction: unset !important; align-items: unset !important; background: #fff !important; padding: 0 !important; gap: 0 !important; min-height: 0 !important; zoom: 1 !important; }
.preview-page { width: 210mm !important; height: 296.5mm !important; margin: 0 !important; box-shadow: none !important; border: none !important; page-break-after: always !important; break-after: page !important; page-break-inside: avoid !important; break-inside: avoid !important; }
.preview-page:last-child { page-break-after: auto !important; break-after: auto !important; }`;
}

/**
 * The complete print document of a snapshot: its fonts, the preview style sheet and the print
 * rules, then the pages. The title is written as text and the style as an attribute, so that
 * no record name adds markup or script to a window that may call native commands.
 */
export function buildPrintDocument(snapshot: PrintSnapshot, fontCss: string): string {
  return `<!DOCTYPE html>
<html lang="fr">
<head>
<meta charset="utf-8">
<title>${escapeHtml(snapshot.title)}</title>
<style id="preview-fonts">${fontCss}</style>
<style id="preview-base-styles">${previewStyles}</style>
<style id="preview-print-overrides">${printOverrides(printFontFamilyName(snapshot.fontFamily))}</style>
</head>
<body><div class="preview-container" style="${escapeHtml(snapshot.inlineStyle)}">${snapshot.wrapperHtml}</div></body>
</html>`;
}
