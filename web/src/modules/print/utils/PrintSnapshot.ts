/** The preview's rendered pages as they cross to the print host. */
export interface PrintSnapshot {
  /** Outer HTML of the pages wrapper, measuring areas removed. */
  wrapperHtml: string;
  /** The container's style attribute (its colour, font and size variables). */
  inlineStyle: string;
  /** The first family of the container's font, unquoted; "Inter" when empty. */
  fontFamily: string;
  title: string;
}
