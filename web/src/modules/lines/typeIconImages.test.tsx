// The type icons of line rows drawn as CSS images: the image made of an icon's markup and
// colour, the images read from the hidden icons and made again when the theme changes, and
// the leading cell drawing the image, or the inline icon while there is none.
import '../../kit/testing/withDom';
import { Box, Wrench } from 'lucide-react';
import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { HierarchyCell } from './components/HierarchyCell';
import type { HierarchyContextValue } from './components/HierarchyContext';
import { iconImage, type TypeIconImages, TypeIconProbes } from '../../kit/lines/TypeIconImages';
import type { RowTypeStyle } from '../../kit/lines/HierarchyPolicy';

const cleanups: (() => void)[] = [];
afterEach(() => {
  for (const cleanup of cleanups.splice(0)) cleanup();
});

function mount(node: React.ReactNode) {
  const host = document.createElement('div');
  document.body.append(host);
  const root = createRoot(host);
  act(() => root.render(node));
  cleanups.push(() => {
    act(() => root.unmount());
    host.remove();
  });
  return { host, render: (next: React.ReactNode) => act(() => root.render(next)) };
}
const frame = () => act(() => new Promise<void>((resolve) => requestAnimationFrame(() => resolve())));
const decoded = (image: string) => decodeURIComponent(/^url\("data:image\/svg\+xml,(.*)"\)$/.exec(image)![1]!);

describe('an icon as an image', () => {
  it.each([
    ['the colour replaces every currentColor', '<svg stroke="currentColor"><path fill="currentColor" d="M1 1"/></svg>', 'rgb(1, 2, 3)', '<svg stroke="rgb(1, 2, 3)"><path fill="rgb(1, 2, 3)" d="M1 1"/></svg>'],
    ["the page's classes are dropped", '<svg class="lucide size-3.5" stroke="currentColor"></svg>', 'oklch(0.5 0.2 300)', '<svg stroke="oklch(0.5 0.2 300)"></svg>'],
    ['a colour with transparency and a # in the markup', '<svg stroke="currentColor"><use href="#a"/></svg>', 'oklab(0.2 0 0 / 0.4)', '<svg stroke="oklab(0.2 0 0 / 0.4)"><use href="#a"/></svg>'],
  ])('%s', (_name, markup, colour, svg) => {
    const image = iconImage(markup, colour);
    expect(decoded(image)).toBe(svg);
    // Nothing in the URL can end the CSS string or the URL early.
    expect(image.slice(5, -2)).not.toMatch(/["#\s]/);
  });
});

describe("the row types' images", () => {
  const rowTypes: Record<string, RowTypeStyle> = { P: { Icon: Box, colorClass: 'text-info' }, M: { Icon: Wrench }, C: {} };

  it('are read from the hidden icons in their colours, and made again when the theme changes', async () => {
    const style = document.createElement('style');
    const theme = (info: string) => `.text-info { color: ${info}; } .text-base-content\\/40 { color: rgb(9, 9, 9); }`;
    style.textContent = theme('rgb(0, 0, 255)');
    document.head.append(style);
    cleanups.push(() => {
      style.remove();
      document.documentElement.removeAttribute('data-theme');
    });
    const seen: (TypeIconImages | null)[] = [];
    mount(<TypeIconProbes rowTypes={rowTypes} onImages={(images) => seen.push(images)} />);
    await frame();
    // A type without an icon has no image; one without a colour takes the muted one.
    expect(Object.keys(seen.at(-1)!).sort()).toEqual(['M', 'P']);
    expect(decoded(seen.at(-1)!.P!)).toMatch(/^<svg [^>]*stroke="rgb\(0, 0, 255\)"/);
    expect(decoded(seen.at(-1)!.M!)).toMatch(/stroke="rgb\(9, 9, 9\)"/);
    expect(decoded(seen.at(-1)!.P!)).not.toContain('currentColor');
    const count = seen.length;
    // Another theme: its colours, and the root's attribute that names it.
    style.textContent = theme('rgb(255, 0, 0)');
    document.documentElement.setAttribute('data-theme', 'dark');
    await frame();
    await frame();
    expect(seen.length).toBe(count + 1);
    expect(decoded(seen.at(-1)!.P!)).toMatch(/stroke="rgb\(255, 0, 0\)"/);
    // A change of the root that changes no colour makes nothing again.
    document.documentElement.classList.add('unrelated');
    await frame();
    await frame();
    document.documentElement.classList.remove('unrelated');
    expect(seen.length).toBe(count + 1);
  });
});

describe("the leading cell's type icon", () => {
  const context = (typeImages: TypeIconImages | null): HierarchyContextValue => ({
    levelByItemId: new Map(),
    expandedItems: new Set(),
    hasChildrenByItemId: new Map(),
    toggleExpansion: () => {},
    isFlatMode: false,
    parentIdByItemId: new Map(),
    siblingPositionByItemId: new Map(),
    rowClassNameByItemId: new Map(),
    rowTypes: { P: { Icon: Box, colorClass: 'text-info' }, C: {} },
    typeImages,
    labels: { dragDisabled: 'd', dragToReorder: 'r', expand: 'e', collapse: 'c' },
    isCompact: false,
    isColored: false,
    disableDnD: false,
  });
  const cell = (type: string, typeImages: TypeIconImages | null) => (
    <table>
      <tbody>
        <tr>
          <HierarchyCell line={{ Id: 'l1', Type: type }} level={0} isExpanded={false} hasChildren={false} siblingPosition="only" isDraggable dragDisabled={false} context={context(typeImages)} />
        </tr>
      </tbody>
    </table>
  );
  it.each([
    ['with its image: the image, no inline icon', 'P', { P: 'url("data:image/svg+xml,x")' }, 'image', 'url("data:image/svg+xml,x")', 0],
    ['before the images are made: the inline icon', 'P', null, 'inline', '', 1],
    ['a type without an icon: neither', 'C', { P: 'url("data:image/svg+xml,x")' }, undefined, '', 0],
  ])('%s', (_name, type, images, drawn, background, svgs) => {
    const { host } = mount(cell(type, images));
    const icon = host.querySelector<HTMLElement>('.hierarchy-cell-type')!;
    expect(icon.dataset.typeIcon).toBe(drawn);
    expect(icon.style.backgroundImage).toBe(background);
    expect(icon.querySelectorAll('svg')).toHaveLength(svgs);
    expect(icon.title).toBe(type);
  });
});
