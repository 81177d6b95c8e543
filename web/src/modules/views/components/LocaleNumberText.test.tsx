// A filter preset's default number, typed in the interface language.
import '../../../kit/testing/withDom';
import i18next from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { LocaleNumberText } from './LocaleNumberText';

beforeAll(() => initKitTexts());
afterAll(() => i18next.changeLanguage('fr'));
let root: Root | undefined;
afterEach(() => {
  act(() => root?.unmount());
  document.body.innerHTML = '';
});

describe('default number of a filter preset', () => {
  it.each([
    ['fr', '1 234,5', [[1234.5]], false],
    ['fr', '-0,5', [[-0.5]], false],
    ['fr', '45a', [], true],
    ['en', '1,234.5', [[1234.5]], false],
    ['en', '1,5', [], true],
    ['es', '1.234,5', [[1234.5]], false],
    ['fr', '', [[undefined]], false],
  ] as const)('%s: %j calls %j (marked: %s)', async (language, typed, calls, marked) => {
    await act(async () => void (await i18next.changeLanguage(language)));
    const onChange = vi.fn();
    const host = document.createElement('div');
    document.body.appendChild(host);
    root = createRoot(host);
    act(() => root!.render(<LocaleNumberText value={3} onChange={onChange} />));
    const input = host.querySelector('input')!;
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, typed);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(onChange.mock.calls).toEqual(calls);
    expect(input.getAttribute('aria-invalid') === 'true').toBe(marked);
  });
});
