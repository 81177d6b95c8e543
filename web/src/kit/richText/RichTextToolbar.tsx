import type { Editor } from '@tiptap/react';
import {
  AlignCenter,
  AlignJustify,
  AlignLeft,
  AlignRight,
  Bold,
  Highlighter,
  Italic,
  List,
  ListOrdered,
  Strikethrough,
  Underline,
} from 'lucide-react';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { RICH_TEXT_CHOICES } from './RICH_TEXT_CHOICES';
import { ToolbarMenu } from './ToolbarMenu';

function ToolButton({ active, title, onClick, children }: { active?: boolean; title: string; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      className={`btn btn-ghost btn-xs btn-square h-8 min-h-8 w-8 ${active ? 'btn-active' : ''}`}
      title={title}
      aria-label={title}
      aria-pressed={active ?? false}
      onMouseDown={(event) => event.preventDefault()}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

const Separator = () => <span className="mx-1 h-5 w-px bg-base-300" />;
const ICON = 'h-4 w-4';

/** The formatting toolbar of the rich-text field; its buttons never take the focus from the text. */
export function RichTextToolbar({ editor }: { editor: Editor }) {
  const { t } = useTranslation('controls');
  const chain = () => editor.chain().focus();
  const style = editor.getAttributes('textStyle') as { fontFamily?: string; fontSize?: string; color?: string };
  const highlight = (editor.getAttributes('highlight') as { color?: string }).color;
  const font = RICH_TEXT_CHOICES.fonts.find((f) => f.value === (style.fontFamily ?? null)) ?? RICH_TEXT_CHOICES.fonts[0];
  const fontLabel = (f: (typeof RICH_TEXT_CHOICES.fonts)[number]) => f.label ?? t('richText.defaultFont');
  const sizeLabel = (s: string | null) => (s ? s.replace('px', '') : t('richText.defaultSize'));
  const textColor = style.color ?? '#000000';
  const highlightColor = highlight ?? '#FEF08A';
  const palette = (colors: readonly string[], current: string, pick: (color: string) => void, close: () => void) => (
    <div className="w-[168px]">
      <div className="grid grid-cols-6 gap-1">
        {colors.map((color) => (
          <button
            key={color}
            type="button"
            className={`h-6 w-6 rounded border ${color.toLowerCase() === current.toLowerCase() ? 'border-2 border-base-content' : 'border-base-300'}`}
            style={{ background: color }}
            title={color}
            onClick={() => {
              pick(color);
              close();
            }}
          />
        ))}
      </div>
      <label className="btn btn-ghost btn-xs mt-1 w-full">
        {t('richText.custom')}
        <input type="color" className="sr-only" onChange={(event) => pick(event.target.value)} />
      </label>
    </div>
  );
  return (
    <div className="flex flex-wrap items-center gap-0.5">
      <ToolButton title={t('richText.bold')} active={editor.isActive('bold')} onClick={() => chain().toggleBold().run()}>
        <Bold className={ICON} />
      </ToolButton>
      <ToolButton title={t('richText.italic')} active={editor.isActive('italic')} onClick={() => chain().toggleItalic().run()}>
        <Italic className={ICON} />
      </ToolButton>
      <ToolButton title={t('richText.underline')} active={editor.isActive('underline')} onClick={() => chain().toggleUnderline().run()}>
        <Underline className={ICON} />
      </ToolButton>
      <ToolButton title={t('richText.strike')} active={editor.isActive('strike')} onClick={() => chain().toggleStrike().run()}>
        <Strikethrough className={ICON} />
      </ToolButton>
      <Separator />
      <ToolButton title={t('richText.bulletList')} active={editor.isActive('bulletList')} onClick={() => chain().toggleBulletList().run()}>
        <List className={ICON} />
      </ToolButton>
      <ToolButton title={t('richText.orderedList')} active={editor.isActive('orderedList')} onClick={() => chain().toggleOrderedList().run()}>
        <ListOrdered className={ICON} />
      </ToolButton>
      <Separator />
      {(
        [
          ['left', 'alignLeft', AlignLeft],
          ['center', 'alignCenter', AlignCenter],
          ['right', 'alignRight', AlignRight],
          ['justify', 'justify', AlignJustify],
        ] as const
      ).map(([align, key, Icon]) => (
        <ToolButton key={align} title={t(`richText.${key}`)} active={editor.isActive({ textAlign: align })} onClick={() => chain().setTextAlign(align).run()}>
          <Icon className={ICON} />
        </ToolButton>
      ))}
      <Separator />
      <ToolbarMenu title={t('richText.font')} minWidth={180} button={<span style={{ fontFamily: font.value ?? undefined }}>{fontLabel(font)}</span>}>
        {(close) => (
          <div className="max-h-[280px] overflow-y-auto">
            {RICH_TEXT_CHOICES.fonts.map((f) => (
              <button
                key={f.label ?? 'default'}
                type="button"
                className={`block w-full rounded px-2 py-1 text-left text-sm ${f === font ? 'bg-base-200 font-bold' : ''}`}
                style={{ fontFamily: f.value ?? undefined }}
                onClick={() => {
                  if (f.value) chain().setFontFamily(f.value).run();
                  else chain().unsetFontFamily().run();
                  close();
                }}
              >
                {fontLabel(f)}
              </button>
            ))}
          </div>
        )}
      </ToolbarMenu>
      <ToolbarMenu title={t('richText.size')} minWidth={90} button={<span>{sizeLabel(style.fontSize ?? null)}</span>}>
        {(close) => (
          <div className="max-h-[280px] overflow-y-auto">
            {RICH_TEXT_CHOICES.sizes.map((size) => (
              <button
                key={size ?? 'default'}
                type="button"
                className={`block w-full rounded px-2 py-1 text-left text-sm ${(style.fontSize ?? null) === size ? 'bg-base-200 font-bold' : ''}`}
                onClick={() => {
                  chain().setMark('textStyle', { fontSize: size }).removeEmptyTextStyle().run();
                  close();
                }}
              >
                {sizeLabel(size)}
              </button>
            ))}
          </div>
        )}
      </ToolbarMenu>
      <Separator />
      <ToolbarMenu
        title={t('richText.textColor')}
        button={
          <span className="flex flex-col items-center leading-none">
            <span className="text-sm font-bold">A</span>
            <span className="h-0.5 w-4" style={{ background: textColor }} />
          </span>
        }
      >
        {(close) => palette(RICH_TEXT_CHOICES.textColors, textColor, (c) => chain().setColor(c).run(), close)}
      </ToolbarMenu>
      <ToolbarMenu
        title={t('richText.highlight')}
        button={
          <span className="flex flex-col items-center leading-none">
            <Highlighter className="h-3.5 w-3.5" />
            <span className="h-1 w-4" style={{ background: highlightColor }} />
          </span>
        }
      >
        {(close) => palette(RICH_TEXT_CHOICES.highlightColors, highlightColor, (c) => chain().toggleHighlight({ color: c }).run(), close)}
      </ToolbarMenu>
    </div>
  );
}
