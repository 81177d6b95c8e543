import Highlight from '@tiptap/extension-highlight';
import TextAlign from '@tiptap/extension-text-align';
import { Color, FontFamily, TextStyle } from '@tiptap/extension-text-style';
import StarterKit from '@tiptap/starter-kit';
import { FontSizeMark } from './FontSizeMark';
import { SizedImage } from './SizedImage';

/**
 * The fixed schema of the rich-text field, in order: the basic kit without headings, code
 * blocks, inline code or links; paragraph alignment; the text-style mark with colour, font
 * family and size; underline (in the basic kit); multicolour highlight; inline images.
 */
export function richTextExtensions() {
  return [
    StarterKit.configure({ heading: false, codeBlock: false, code: false, link: false }),
    TextAlign.configure({ types: ['paragraph'], alignments: ['left', 'center', 'right', 'justify'] }),
    TextStyle,
    Color,
    FontFamily,
    FontSizeMark,
    Highlight.configure({ multicolor: true }),
    SizedImage,
  ];
}
