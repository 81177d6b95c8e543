// The toasts: shown without a modal layer (the sheet under them keeps its keys and focus),
// stacked in order, gone after a while unless the pointer rests on them or they are errors.
import '../testing/withDom';
import { act } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { isUnderModalLayer } from '../sheet/isUnderModalLayer';
import { initKitTexts } from '../testing/initKitTexts';
import { toast } from './toast';

beforeAll(() => initKitTexts());
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  for (const close of document.querySelectorAll<HTMLElement>('[data-toast] button')) act(() => close.click());
  vi.useRealTimers();
});

const shown = () => [...document.querySelectorAll('[data-toast]')].map((t) => `${t.getAttribute('data-toast')}: ${t.textContent}`);
const later = (ms: number) => act(() => void vi.advanceTimersByTime(ms));

describe('toasts', () => {
  it('stack in order with their titles, take no focus and cover nothing', () => {
    const field = document.body.appendChild(document.createElement('input'));
    act(() => field.focus());
    act(() => {
      toast.success('Export terminé : 0 vues, 0 filtres et 6 réglages.', 'Configuration');
      toast.info('Rien à signaler');
    });
    expect(shown()).toEqual(['success: ConfigurationExport terminé : 0 vues, 0 filtres et 6 réglages.', 'info: InformationRien à signaler']);
    expect(document.activeElement).toBe(field);
    expect(isUnderModalLayer(field)).toBe(false);
    expect(document.querySelector('[role=dialog]')).toBeNull();
    field.remove();
  });

  it.each([
    { kind: 'success' as const, hovered: false, left: [] },
    { kind: 'warning' as const, hovered: true, left: ['warning: AttentionLu lentement'] },
    { kind: 'error' as const, hovered: false, left: ['error: ErreurÉcriture refusée'] },
  ])('a $kind toast, the pointer on it $hovered, is left after a minute: $left', ({ kind, hovered, left }) => {
    act(() => toast[kind](kind === 'error' ? 'Écriture refusée' : kind === 'warning' ? 'Lu lentement' : 'Fait'));
    const element = document.querySelector('[data-toast]')!;
    if (hovered) act(() => void element.dispatchEvent(new MouseEvent('mouseover', { bubbles: true })));
    later(60_000);
    expect(shown()).toEqual(left);
  });

  it('its close mark removes it at once', () => {
    act(() => toast.success('Fait'));
    act(() => document.querySelector<HTMLButtonElement>('[data-toast] button[aria-label="Fermer"]')!.click());
    expect(shown()).toEqual([]);
  });
});
