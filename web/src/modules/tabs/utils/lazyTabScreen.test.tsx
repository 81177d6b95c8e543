// A screen fetched on first render: the loading state, then the screen with its props; a
// fetch that fails shows the tab's load error and the next mount fetches again.
import '../../../kit/testing/withDom';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../../../kit/search/testing/mountForTest';
import { settle } from '../../../kit/search/testing/settle';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { preloadPart } from '../../../utils/lazyPart';
import { lazyTabScreen } from './lazyTabScreen';

const { mount } = mountForTest();
beforeAll(() => initKitTexts());

function Sheet({ entityId }: { entityId: string }) {
  return <p data-testid="sheet">sheet {entityId}</p>;
}

const testId = (host: HTMLElement) => host.querySelector('[data-testid]')?.getAttribute('data-testid');

describe('lazyTabScreen', () => {
  beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => {}));
  afterEach(() => vi.restoreAllMocks());

  it('shows the loading state until the code arrives, then the screen with the tab props, fetching once', async () => {
    let arrive!: (screen: typeof Sheet) => void;
    const load = vi.fn(() => new Promise<typeof Sheet>((resolve) => (arrive = resolve)));
    const Screen = lazyTabScreen('ClientSheet', load);
    expect(Screen.displayName).toBe('ClientSheet');
    expect(load).not.toHaveBeenCalled();
    const host = mount(<Screen entityId="7" />);
    expect(testId(host)).toBe('screen-loading');
    arrive(Sheet);
    await settle();
    expect(host.textContent).toBe('sheet 7');
    const second = mount(<Screen entityId="8" />);
    expect(second.textContent).toBe('sheet 8');
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('shows the load error when the code cannot be fetched, and fetches again for the next tab', async () => {
    const load = vi.fn<() => Promise<typeof Sheet>>().mockRejectedValueOnce(new TypeError('Failed to fetch dynamically imported module')).mockResolvedValue(Sheet);
    const Screen = lazyTabScreen('ClientSheet', load);
    const failed = mount(<Screen entityId="7" />);
    await settle();
    expect(testId(failed)).toBe('tab-load-error');
    const retried = mount(<Screen entityId="8" />);
    await settle();
    expect(retried.textContent).toBe('sheet 8');
    expect(load).toHaveBeenCalledTimes(2);
  });

  it('draws a preloaded screen at once, from the one fetch, and a failed preload leaves the first draw to fetch again', async () => {
    const load = vi.fn<() => Promise<typeof Sheet>>().mockRejectedValueOnce(new TypeError('offline')).mockResolvedValue(Sheet);
    const Screen = lazyTabScreen('ClientSheet', load);
    preloadPart(Screen);
    await settle();
    expect(load).toHaveBeenCalledTimes(1);
    preloadPart(Screen);
    await settle();
    const host = mount(<Screen entityId="9" />);
    expect(host.textContent).toBe('sheet 9');
    expect(load).toHaveBeenCalledTimes(2);
    preloadPart(Sheet);
  });
});
