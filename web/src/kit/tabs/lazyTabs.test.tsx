// The lazily mounted tab strip: panels mounted once visited and kept, and the strip's own scroll
// bar, whose thumb the core sizes (box²/content, 24 px at least) and whose drag scrolls the strip.
import '../testing/withDom';
import { act } from 'react';
import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { mountForTest } from '../search/testing/mountForTest';
import { LazyTabs } from './LazyTabs';

useNodeCore([]);
const { mount, render } = mountForTest();

const TABS = [
  { id: 'a', label: 'Documents' },
  { id: 'b', label: 'Courriers' },
  { id: 'c', label: 'Garanties' },
];
const tabs = (active: string, visited: string[]) => (
  <LazyTabs tabs={TABS} activeTab={active} visitedTabs={visited} onTabClick={() => undefined} renderContent={(id) => <span data-content={id}>{id}</span>} />
);

/** Gives the strip a box and a content width, and an offset that scrolling changes. */
function shape(strip: HTMLElement, box: number, content: number) {
  let offset = 0;
  Object.defineProperty(strip, 'clientWidth', { configurable: true, get: () => box });
  Object.defineProperty(strip, 'scrollWidth', { configurable: true, get: () => content });
  Object.defineProperty(strip, 'scrollLeft', {
    configurable: true,
    get: () => offset,
    set: (v: number) => {
      offset = Math.max(0, Math.min(content - box, v));
      strip.dispatchEvent(new Event('scroll'));
    },
  });
  act(() => void strip.dispatchEvent(new Event('scroll')));
}
const px = (el: Element | null, name: 'width' | 'left') => (el as HTMLElement | null)?.style[name];

describe('LazyTabs', () => {
  it('mounts a panel once visited and keeps it hidden after', () => {
    const view = mount(tabs('a', []));
    expect([...view.querySelectorAll('[data-content]')].map((e) => e.textContent)).toEqual(['a']);
    render(tabs('b', ['a', 'b']));
    const panels = [...view.querySelectorAll<HTMLElement>('[data-lazy-panel]')];
    expect(panels.map((p) => [p.dataset.lazyPanel, p.className.includes('hidden')])).toEqual([
      ['a', true],
      ['b', false],
    ]);
    expect(view.querySelector('[data-lazy-tab="b"]')!.className).toBe('tab whitespace-nowrap tab-active');
  });

  it('shows no empty message without tabs unless given one', () => {
    expect(mount(<LazyTabs tabs={[]} activeTab="" visitedTabs={[]} onTabClick={() => undefined} renderContent={() => null} />).textContent).toBe('');
    expect(mount(<LazyTabs tabs={[]} activeTab="" visitedTabs={[]} onTabClick={() => undefined} renderContent={() => null} emptyMessage="Rien" />).textContent).toBe('Rien');
  });

  it('sizes the thumb from the box and content, follows scrolling, and scrolls five pixels per pixel dragged', () => {
    const view = mount(tabs('a', []));
    const strip = view.querySelector<HTMLElement>('[role=tablist]')!;
    // As wide as its box: no scroll bar.
    shape(strip, 300, 300);
    expect(view.querySelector('[data-tab-strip-thumb]')).toBeNull();

    shape(strip, 200, 1000);
    const thumb = () => view.querySelector('[data-tab-strip-thumb]');
    expect(px(thumb(), 'width')).toBe('40px');
    expect(px(thumb(), 'left')).toBe('0px');
    act(() => void thumb()!.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true, clientX: 100 })));
    act(() => void window.dispatchEvent(new MouseEvent('pointermove', { clientX: 110 })));
    act(() => void window.dispatchEvent(new MouseEvent('pointerup', {})));
    expect(strip.scrollLeft).toBe(50);
    // 50 of 800 px scrolled: the thumb is 50/800 of the way along the 160 px it can travel.
    expect(px(thumb(), 'left')).toBe('10px');

    shape(strip, 100, 1000);
    expect(px(thumb(), 'width')).toBe('24px');
  });
});
