// The report parameters' controls: what each shows for the values it is given, and what a change reports.
import '../../../kit/testing/withDom';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import type { TemplateParameter } from '../utils/TemplateParameter';
import { PreviewParametersPanel } from './PreviewParametersPanel';

let root: Root | undefined;
beforeAll(() => initKitTexts(), 60_000);
afterEach(async () => {
  await act(async () => root?.unmount());
  root = undefined;
  document.body.innerHTML = '';
});

async function mount(parameters: TemplateParameter[], values: Record<string, unknown>, onChange = vi.fn()) {
  const host = document.createElement('div');
  document.body.append(host);
  await act(async () => {
    root = createRoot(host);
    root.render(<PreviewParametersPanel parameters={parameters} values={values} onChange={onChange} />);
  });
  return host;
}

const ORDER: TemplateParameter = {
  key: 'order',
  type: 'choice',
  label: 'Tri',
  options: [
    { label: 'Par date', value: 'date' },
    { label: 'Par client', value: 'client' },
  ],
  defaultValue: 'date',
};
const TOTALS: TemplateParameter = { key: 'totals', type: 'boolean', label: 'Totaux', defaultValue: true };

describe('PreviewParametersPanel', () => {
  it('says so when the template has no parameter', async () => {
    expect((await mount([], {})).textContent).toBe("Ce template n'expose aucun paramètre.");
  });

  it.each<[string, unknown, string]>([
    ['a text value', 'client', 'client'],
    ['a value that is not a text: the default', 3, 'date'],
    ['no value: the default', undefined, 'date'],
  ])('a choice shows %s', async (_name, value, shown) => {
    const host = await mount([ORDER], { order: value });
    expect(host.querySelector('select')!.value).toBe(shown);
  });

  it.each<[string, string, unknown]>([
    ['a value', 'client', 'client'],
    ['the empty choice: the default', '', 'date'],
  ])('choosing %s reports it', async (_name, chosen, reported) => {
    const onChange = vi.fn();
    const host = await mount([ORDER], { order: 'client' }, onChange);
    const select = host.querySelector('select')!;
    await act(async () => {
      select.value = chosen;
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(onChange).toHaveBeenCalledWith('order', reported);
  });

  it.each<[string, unknown, boolean]>([
    ['no value and a default true', undefined, true],
    ['false over a default true', false, false],
    ['true', true, true],
  ])('a check box with %s is ticked: %s', async (_name, value, ticked) => {
    const host = await mount([TOTALS], { totals: value });
    expect(host.querySelector<HTMLInputElement>('input[type=checkbox]')!.checked).toBe(ticked);
  });

  it('unticking a check box ticked by its default reports false', async () => {
    const onChange = vi.fn();
    const host = await mount([TOTALS], {}, onChange);
    await act(async () => host.querySelector<HTMLInputElement>('input[type=checkbox]')!.click());
    expect(onChange).toHaveBeenCalledWith('totals', false);
  });
});
