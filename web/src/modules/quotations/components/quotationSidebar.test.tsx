// The lines sidebar makes the line editor ahead, hidden, with a line of the document: the first
// double click shows that same editor with its line instead of making it on the click.
import '../../../kit/testing/withDom';
import { act, useEffect } from 'react';
import { beforeAll, describe, expect, it } from 'vitest';
import { mountForTest } from '../../../kit/search/testing/mountForTest';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { LINE_SIDEBAR_TABS, type LineSidebarTab } from '../utils/LINE_SIDEBAR_TABS';
import { QuotationSidebar } from './QuotationSidebar';

const { mount, render } = mountForTest();
beforeAll(() => initKitTexts());

describe('QuotationSidebar', () => {
  it('makes the editor of the standby line hidden while idle, then shows that editor with the opened line; a collapsed sidebar makes none', async () => {
    const mounts: string[] = [];
    function Editor({ lineId }: { lineId: string }) {
      useEffect(() => {
        mounts.push(lineId);
      }, []); // eslint-disable-line react-hooks/exhaustive-deps
      return <div data-editor={lineId} />;
    }
    const sidebar = (props: { tab: LineSidebarTab; selected: string | null; collapsed?: boolean }) => (
      <QuotationSidebar
        isCollapsed={props.collapsed ?? false}
        onToggleCollapse={() => {}}
        activeTab={props.tab}
        selectedLineId={props.selected}
        standbyLineId="L1"
        renderLineEditor={(id) => <Editor lineId={id} />}
      />
    );
    const idle = () => act(async () => new Promise((r) => setTimeout(r, 600)));
    const editor = (view: HTMLElement) => {
      const el = view.querySelector<HTMLElement>('[data-editor]');
      return el ? `${el.dataset.editor}${el.closest('[hidden]') ? ' (hidden)' : ''}` : null;
    };

    const collapsed = mount(sidebar({ tab: LINE_SIDEBAR_TABS.ARTICLES, selected: null, collapsed: true }));
    await idle();
    expect(editor(collapsed)).toBe(null);

    const view = mount(sidebar({ tab: LINE_SIDEBAR_TABS.ARTICLES, selected: null }));
    expect(editor(view)).toBe(null);
    await idle();
    expect(editor(view)).toBe('L1 (hidden)');
    // A row clicked while hidden does not move it; the line tab shows it with the opened line.
    render(sidebar({ tab: LINE_SIDEBAR_TABS.ARTICLES, selected: 'L7' }));
    expect(editor(view)).toBe('L1 (hidden)');
    render(sidebar({ tab: LINE_SIDEBAR_TABS.LINE, selected: 'L7' }));
    expect(editor(view)).toBe('L7');
    expect(view.querySelector(`[data-tab="${LINE_SIDEBAR_TABS.LINE}"]`)).not.toBe(null);
    // Back to a library tab: kept, hidden.
    render(sidebar({ tab: LINE_SIDEBAR_TABS.ARTICLES, selected: 'L7' }));
    expect(editor(view)).toBe('L1 (hidden)');
    expect(mounts).toEqual(['L1']);
    // The line tab with no selected line says so, whatever is kept.
    render(sidebar({ tab: LINE_SIDEBAR_TABS.LINE, selected: null }));
    expect(editor(view)).toBe(null);
    expect(view.querySelector('[data-no-line]')).not.toBe(null);
  });
});
