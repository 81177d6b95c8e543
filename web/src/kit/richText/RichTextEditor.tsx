import { EditorContent } from '@tiptap/react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { ExpandButton } from '../fields/ExpandButton';
import { ExpandEditorDialog } from '../fields/ExpandEditorDialog';
import { FieldFrame } from '../fields/FieldFrame';
import { fieldControlAria } from '../fields/fieldControlAria';
import { frameProps } from '../fields/frameProps';
import { useFieldPresentation } from '../fields/useFieldPresentation';
import { normalizeRichText } from './normalizeRichText';
import { RichTextToolbar } from './RichTextToolbar';
import { useRichEditor } from './useRichEditor';

export interface RichTextEditorProps {
  field?: string;
  value?: string | null;
  onChange?: (html: string) => void;
  placeholder?: string;
  className?: string;
  readOnly?: boolean;
  readOnlyReason?: string;
  error?: string;
  label?: string;
  span?: number;
  rowSpan?: number;
  minHeight?: string;
}

/**
 * A formatted text stored as an HTML fragment: written when the editor loses the focus (or
 * from the enlarged editor) and only when its stored form changed; a text emptied to markup
 * alone is stored as null, a text holding only an image is kept.
 */
export function RichTextEditor(props: RichTextEditorProps) {
  const { field, value, onChange, placeholder, className = 'w-full', span, rowSpan, minHeight = '5rem' } = props;
  const { t } = useTranslation('controls');
  const view = useFieldPresentation({ ...props, isModified: undefined });
  const { state } = view;
  const raw = state.connected ? state.value : value;
  const stored = typeof raw === 'string' ? raw : '';
  const write = (html: string) => {
    if (state.connected) {
      const next = normalizeRichText(html);
      if (next !== normalizeRichText(stored)) state.onChange(next);
    } else {
      onChange?.(html);
    }
  };
  // The editable element is the control the label names and describes.
  const aria = Object.fromEntries(
    Object.entries(fieldControlAria(view.ids, view, true)).filter((entry): entry is [string, string | true] => entry[1] !== undefined).map(([k, v]) => [k, String(v)]),
  );
  const inline = useRichEditor(stored, view.readOnly, write, aria);
  const [expanded, setExpanded] = useState(false);
  const [draft, setDraft] = useState<string | null>(null);
  if (view.hidden) return null;
  const fill = rowSpan !== undefined && rowSpan > 1;
  return (
    <FieldFrame {...frameProps(view, field, span, className)} fill={fill}>
      <div
        className={`field-box relative flex flex-col rounded-field border border-base-300 bg-white text-black ${fill ? 'h-full' : ''}`}
        style={{ minHeight }}
        onMouseDown={(event) => {
          if (view.readOnly || !inline) return;
          const target = event.target as HTMLElement;
          if (target.closest('.ProseMirror') || target.closest('[data-rich-toolbar]')) return;
          event.preventDefault();
          inline.commands.focus('end');
        }}
      >
        {inline && !view.readOnly && (
          <div className={`rounded-t-field border-b border-base-300 bg-base-200 px-1 ${view.label ? 'pt-2' : ''}`} data-rich-toolbar="">
            <RichTextToolbar editor={inline} />
          </div>
        )}
        <EditorContent
          editor={inline}
          className="vorlane-rich-text flex-1 px-3 py-2 text-sm leading-relaxed"
          data-placeholder={placeholder}
        />
        {!view.readOnly && <ExpandButton className="bottom-1 right-1" onClick={() => { setDraft(null); setExpanded(true); }} />}
      </div>
      {expanded && (
        <ExpandEditorDialog
          isOpen
          title={view.label ?? t('expand.richTextTitle')}
          onCancel={() => setExpanded(false)}
          onConfirm={() => {
            setExpanded(false);
            if (draft !== null) write(draft);
          }}
        >
          <EnlargedRichText initial={stored} onHtml={setDraft} name={view.label ?? t('expand.richTextTitle')} />
        </ExpandEditorDialog>
      )}
    </FieldFrame>
  );
}

/** The second editor of the enlarged dialog; its HTML is held by the dialog until "Valider". */
function EnlargedRichText({ initial, onHtml, name }: { initial: string; onHtml: (html: string) => void; name: string }) {
  const editor = useRichEditor(initial, false, onHtml, { 'aria-label': name });
  if (!editor) return null;
  return (
    <div className="flex h-full flex-col rounded border border-base-300 bg-white text-black">
      <div className="border-b border-base-300 bg-base-200 px-1">
        <RichTextToolbar editor={editor} />
      </div>
      <EditorContent
        editor={editor}
        className="vorlane-rich-text min-h-0 flex-1 overflow-y-auto px-3 py-2 text-sm leading-relaxed"
        onInput={() => onHtml(editor.getHTML())}
        onKeyUp={() => onHtml(editor.getHTML())}
      />
    </div>
  );
}
