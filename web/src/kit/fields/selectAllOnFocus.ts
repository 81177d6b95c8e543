/** Selects the whole text of the input when nothing is selected yet. */
export function selectAllOnFocus(event: { currentTarget: HTMLInputElement | HTMLTextAreaElement }): void {
  const input = event.currentTarget;
  if (input.selectionStart === input.selectionEnd) input.select();
}
