// A subtree the focus is kept out of: Tab and Shift+Tab pass over it to the next control on
// their side, a focus given by code stays where it was, a focus held inside is dropped when the
// subtree closes, and nothing is kept out once it opens again.
import '../testing/withDom';
import { act, useRef } from 'react';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../search/testing/mountForTest';
import { useFocusKeptOut } from './useFocusKeptOut';

const { mount, render } = mountForTest();

function Region({ closed, last = false }: { closed: boolean; last?: boolean }) {
  const root = useRef<HTMLDivElement>(null);
  useFocusKeptOut(root, closed);
  return (
    <>
      <button type="button" data-at="first" />
      <button type="button" data-at="before" />
      <div ref={root}>
        <button type="button" data-at="inside" />
        <input data-at="inside-field" />
      </div>
      {!last && <button type="button" data-at="after" />}
    </>
  );
}

// The DOM here lays nothing out: every element counts as shown.
let rects: ReturnType<typeof vi.spyOn>;
beforeAll(() => {
  rects = vi.spyOn(HTMLElement.prototype, 'getClientRects').mockReturnValue([{}] as unknown as DOMRectList);
});
afterAll(() => rects.mockRestore());

describe('useFocusKeptOut', () => {
  const at = (view: HTMLElement, name: string) => view.querySelector<HTMLElement>(`[data-at="${name}"]`)!;
  const focused = () => (document.activeElement as HTMLElement | null)?.dataset.at ?? 'nothing';

  it.each([
    { how: 'Tab from the control before', from: 'before', key: { key: 'Tab' }, closed: true, lands: 'after' },
    { how: 'Shift+Tab from the control after', from: 'after', key: { key: 'Tab', shiftKey: true }, closed: true, lands: 'before' },
    { how: 'a focus given by code', from: 'before', key: null, closed: true, lands: 'before' },
    { how: 'a focus given by code with nothing focused', from: null, key: null, closed: true, lands: 'nothing' },
    { how: 'another key before a focus given by code', from: 'after', key: { key: 'Enter' }, closed: true, lands: 'after' },
    { how: 'Tab with nothing after the subtree (the focus wraps around)', from: 'before', key: { key: 'Tab' }, closed: true, lands: 'first', last: true },
    { how: 'Tab into an open subtree', from: 'before', key: { key: 'Tab' }, closed: false, lands: 'inside' },
  ])('$how, closed $closed: the focus lands on $lands', ({ from, key, closed, lands, last }) => {
    const view = mount(<Region closed={closed} last={last} />);
    if (from) act(() => at(view, from).focus());
    else (document.activeElement as HTMLElement | null)?.blur();
    // The browser moves the focus once the key's listeners have run, in the same task.
    act(() => {
      if (key) document.activeElement?.dispatchEvent(new KeyboardEvent('keydown', { ...key, bubbles: true }));
      at(view, 'inside').focus();
    });
    expect(focused()).toBe(lands);
  });

  it('drops the focus held inside when the subtree closes, and lets it in again once open', () => {
    const view = mount(<Region closed={false} />);
    act(() => at(view, 'inside-field').focus());
    expect(focused()).toBe('inside-field');
    render(<Region closed />);
    expect(view.contains(document.activeElement)).toBe(false);
    render(<Region closed={false} />);
    act(() => at(view, 'inside-field').focus());
    expect(focused()).toBe('inside-field');
  });
});
