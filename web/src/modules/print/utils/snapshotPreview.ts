import type { PrintSnapshot } from './PrintSnapshot';

/** The preview's pages as HTML, with what the print document needs to lay them out again. */
export function snapshotPreview(container: HTMLElement): PrintSnapshot {
  const clone = container.cloneNode(true) as HTMLElement;
  for (const area of clone.querySelectorAll('.measure-area')) area.remove();
  const wrapper = clone.querySelector('.preview-pages-wrapper');
  const first = (getComputedStyle(container).fontFamily ?? '').split(',')[0] ?? '';
  const fontFamily = first.replace(/["']/g, '').trim();
  return {
    wrapperHtml: wrapper ? wrapper.outerHTML : clone.innerHTML,
    inlineStyle: container.getAttribute('style') ?? '',
    fontFamily: fontFamily === '' ? 'Inter' : fontFamily,
    title: container.ownerDocument.title || 'Document',
  };
}
