import type { FieldFocus } from '../../core/coreTypes';

/**
 * Puts the focus on the first field of the record shown, in the page's order, among those a
 * refused save named: the user corrects what the message said. Fields of a record no tab
 * shows are left alone. Answers whether a field took the focus.
 */
export function focusRefusedField(focus: FieldFocus, root: ParentNode = document): boolean {
  const record = `${focus.store}:${focus.id}`;
  const wanted = new Set(focus.fields);
  const frames = [...root.querySelectorAll<HTMLElement>('[data-record][data-field]')].filter(
    (frame) => frame.dataset.record === record && wanted.has(frame.dataset.field ?? '') && frame.offsetParent !== null,
  );
  for (const frame of frames) {
    const label = frame.querySelector<HTMLLabelElement>('label[for]');
    const control =
      (label && frame.ownerDocument.getElementById(label.htmlFor)) ??
      frame.querySelector<HTMLElement>('input:not([type=hidden]), textarea, select, button, [tabindex]:not([tabindex="-1"])');
    if (!control) continue;
    control.scrollIntoView?.({ block: 'center' });
    control.focus();
    return true;
  }
  return false;
}
