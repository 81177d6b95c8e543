/** Whether a rich text shows something: without its tags and with its character entities as blanks, something other than blanks remains. */
export function hasVisibleRichText(html: string | null | undefined): boolean {
  if (!html) return false;
  return html.replace(/<[^>]*>/g, ' ').replace(/&[#a-zA-Z0-9]+;/g, ' ').trim() !== '';
}
