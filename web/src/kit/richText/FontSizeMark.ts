import { Extension } from '@tiptap/core';

/**
 * The `fontSize` attribute of the text-style mark: read from an element's inline font-size
 * (quotes removed), written back as "font-size: <value>" when set.
 */
export const FontSizeMark = Extension.create({
  name: 'fontSize',
  addGlobalAttributes() {
    return [
      {
        types: ['textStyle'],
        attributes: {
          fontSize: {
            default: null,
            parseHTML: (element: HTMLElement) => element.style.fontSize?.replace(/['"]+/g, '') || null,
            renderHTML: (attributes: { fontSize?: string | null }) => (attributes.fontSize ? { style: `font-size: ${attributes.fontSize}` } : {}),
          },
        },
      },
    ];
  },
});
