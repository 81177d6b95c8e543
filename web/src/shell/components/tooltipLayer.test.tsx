// The tooltip layer: a titled element shows its tooltip after a pause, and each event that
// hides it (a scroll, a wheel, a key) hides it and gives the element its title back.
import '../../kit/testing/withDom';
import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TooltipLayer } from './TooltipLayer';

const cleanups: (() => void)[] = [];
afterEach(() => {
  for (const cleanup of cleanups.splice(0)) cleanup();
  vi.useRealTimers();
});

function mountLayer() {
  const host = document.createElement('div');
  const target = document.createElement('button');
  target.setAttribute('title', 'Tout déplier');
  document.body.append(host, target);
  const root = createRoot(host);
  act(() => root.render(<TooltipLayer />));
  cleanups.push(() => {
    act(() => root.unmount());
    host.remove();
    target.remove();
  });
  return { host, target };
}

const HIDING: [string, (target: Element) => void][] = [
  ['a scroll', (target) => target.dispatchEvent(new Event('scroll'))],
  ['a wheel', (target) => target.dispatchEvent(new Event('wheel', { bubbles: true }))],
  ['a key', (target) => target.dispatchEvent(new Event('keydown', { bubbles: true }))],
];

describe('the tooltip layer', () => {
  it.each(HIDING)('shows the title after a pause, and %s hides it and puts the title back', (_name, send) => {
    vi.useFakeTimers();
    const { host, target } = mountLayer();
    act(() => {
      target.dispatchEvent(new Event('mouseover', { bubbles: true }));
    });
    expect(target.hasAttribute('title')).toBe(false);
    act(() => {
      vi.advanceTimersByTime(400);
    });
    expect(host.querySelector('[role="tooltip"]')?.textContent).toBe('Tout déplier');
    act(() => send(target));
    expect(host.querySelector('[role="tooltip"]')).toBeNull();
    expect(target.getAttribute('title')).toBe('Tout déplier');
    // Hidden once, a second event has nothing left to hide.
    act(() => send(target));
    expect(target.getAttribute('title')).toBe('Tout déplier');
  });
});
