import { Editor } from '@tiptap/react';
import { richTextExtensions } from './richTextExtensions';

let prewarmed = false;

/**
 * Creates and drops one rich-text editor while the page is idle, once per page. The first
 * editor of a page costs twice what the next ones do (its schema, its view and the code
 * behind them met for the first time): a screen that will open one soon, such as a line
 * editor beside a document's lines, pays that before the user's first click instead of on it.
 */
export function prewarmRichTextEditor(): () => void {
  if (prewarmed || typeof document === 'undefined') return () => {};
  const run = () => {
    if (prewarmed) return;
    prewarmed = true;
    const editor = new Editor({ extensions: richTextExtensions(), content: '<p>a</p>', element: document.createElement('div') });
    editor.getHTML();
    editor.destroy();
  };
  if (typeof requestIdleCallback === 'function') {
    const handle = requestIdleCallback(run, { timeout: 2000 });
    return () => cancelIdleCallback(handle);
  }
  const timer = setTimeout(run, 200);
  return () => clearTimeout(timer);
}
