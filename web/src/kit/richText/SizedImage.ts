import Image from '@tiptap/extension-image';

/** The image node with `width` and `height` kept from and written back to the HTML attributes; inline, base64 allowed. */
export const SizedImage = Image.extend({
  addAttributes() {
    return {
      ...this.parent?.(),
      width: { default: null, parseHTML: (element: HTMLElement) => element.getAttribute('width'), renderHTML: (a: { width?: string | null }) => (a.width ? { width: a.width } : {}) },
      height: { default: null, parseHTML: (element: HTMLElement) => element.getAttribute('height'), renderHTML: (a: { height?: string | null }) => (a.height ? { height: a.height } : {}) },
    };
  },
}).configure({ inline: true, allowBase64: true });
