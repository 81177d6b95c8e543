// The collapsible side panel: what each state shows, and where the tab strip scrolls.
import '../testing/withDom';
import { act } from 'react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../search/testing/mountForTest';
import { initKitTexts } from '../testing/initKitTexts';
import { SidebarPanel } from './SidebarPanel';
import { tabStripScroll } from './tabStripScroll';

const { mount, render } = mountForTest();
// Five tabs of 100 px in a strip showing 250 px.
const tabs = [0, 1, 2, 3, 4].map((i) => ({ left: i * 100, right: i * 100 + 100 }));

describe('tab strip scrolling', () => {
  it.each([
    ['next from the start', 'next', 0, 50],
    ['next at the end', 'next', 250, null],
    ['previous from 250', 'previous', 250, 200],
    ['previous from 130', 'previous', 130, 100],
    ['previous at the start', 'previous', 0, null],
    ['reveal a tab on the right', { reveal: 4 }, 0, 250],
    ['reveal a tab on the left', { reveal: 0 }, 120, 0],
    ['reveal a visible tab', { reveal: 1 }, 0, null],
  ] as const)('%s', (_name, move, scrollLeft, target) => {
    expect(tabStripScroll(move, tabs, scrollLeft, 250)).toBe(target);
  });
});

describe('SidebarPanel', () => {
  // The toggle's title is a text of the interface tables, not a key.
  beforeAll(() => initKitTexts());

  const two = [
    { key: 'articles', label: 'Articles' },
    { key: 'comments', label: 'Commentaires' },
  ];
  it('collapsing hides the title, the strip and the content; expanding restores them', () => {
    const toggle = vi.fn();
    const view = mount(
      <SidebarPanel isCollapsed={false} onToggleCollapse={toggle} tabs={two} activeTab="articles">
        <p>contenu</p>
      </SidebarPanel>,
    );
    expect(view.textContent).toContain('Bibliothèque');
    expect(view.querySelectorAll('[data-sidebar-tab]')).toHaveLength(2);
    expect(view.querySelector('button[title="Réduire"]')).not.toBeNull();
    render(
      <SidebarPanel isCollapsed onToggleCollapse={toggle} tabs={two} activeTab="articles">
        <p>contenu</p>
      </SidebarPanel>,
    );
    expect(view.textContent).toBe('');
    const expand = view.querySelector('button[title="Étendre"]')!;
    act(() => void expand.dispatchEvent(new MouseEvent('click', { bubbles: true })));
    expect(toggle).toHaveBeenCalledTimes(1);
  });

  it('one tab shows no strip; a click on a tab reports its key', () => {
    const onTabChange = vi.fn();
    const one = mount(<SidebarPanel isCollapsed={false} onToggleCollapse={() => undefined} tabs={[two[0]!]} activeTab="articles" />);
    expect(one.querySelector('[role="tablist"]')).toBeNull();
    const view = mount(<SidebarPanel isCollapsed={false} onToggleCollapse={() => undefined} tabs={two} activeTab="articles" onTabChange={onTabChange} />);
    act(() => void view.querySelector('[data-sidebar-tab="comments"]')!.dispatchEvent(new MouseEvent('click', { bubbles: true })));
    expect(onTabChange).toHaveBeenCalledWith('comments');
    expect(view.querySelector('[aria-label="Onglet suivant"]')).toBeNull();
  });
});
