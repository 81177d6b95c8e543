import { useEditor } from '@tiptap/react';
import { useEffect, useRef } from 'react';
import { richTextExtensions } from './richTextExtensions';

/**
 * One editor instance over `content`: it reports its HTML on loss of focus when it differs
 * from the HTML it last knew; content changed from outside (a rule, another window) replaces
 * the text only while the editor is not focused; the editable state follows `readOnly`.
 */
export function useRichEditor(content: string, readOnly: boolean, onBlurHtml: (html: string) => void, attributes?: Record<string, string>) {
  const known = useRef(content);
  const latest = useRef(onBlurHtml);
  latest.current = onBlurHtml;
  const editor = useEditor({
    extensions: richTextExtensions(),
    content,
    editable: !readOnly,
    immediatelyRender: true,
    shouldRerenderOnTransaction: true,
    editorProps: { attributes: { role: 'textbox', 'aria-multiline': 'true', ...attributes } },
    onBlur: ({ editor: e }) => {
      const html = e.getHTML();
      if (html === known.current) return;
      known.current = html;
      latest.current(html);
    },
  });
  useEffect(() => {
    if (!editor || editor.isFocused) return;
    const html = editor.getHTML();
    if (html === content || (content === '' && html === '<p></p>')) return;
    editor.commands.setContent(content, { emitUpdate: false });
    known.current = editor.getHTML();
  }, [editor, content]);
  useEffect(() => {
    editor?.setEditable(!readOnly);
  }, [editor, readOnly]);
  return editor;
}
