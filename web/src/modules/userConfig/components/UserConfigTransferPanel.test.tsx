// @vitest-environment happy-dom
import i18next from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { INTERFACE_TEXTS } from '../../i18n/interfaceTexts';
import { UserConfigTransferPanel } from './UserConfigTransferPanel';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const ops = vi.hoisted(() => ({
  exportUserConfig: vi.fn(async () => {}),
  importUserConfig: vi.fn(async (_text: string) => {}),
  resetUserConfig: vi.fn(async () => {}),
}));
vi.mock('../state/exportUserConfig', () => ({ exportUserConfig: ops.exportUserConfig }));
vi.mock('../state/importUserConfig', () => ({ importUserConfig: ops.importUserConfig }));
vi.mock('../state/resetUserConfig', () => ({ resetUserConfig: ops.resetUserConfig }));

let root: Root | undefined;
beforeAll(() => initKitTexts());
afterEach(async () => {
  await act(async () => root?.unmount());
  document.body.innerHTML = '';
  await i18next.changeLanguage('fr');
});

async function render() {
  const host = document.createElement('div');
  document.body.append(host);
  await act(async () => {
    root = createRoot(host);
    root.render(<UserConfigTransferPanel tool={{ key: 'userConfigTransfer' }} />);
  });
  return host;
}
const buttons = (host: HTMLElement) => [...host.querySelectorAll('button')];
const named = (host: HTMLElement, text: string) => buttons(host).find((b) => b.textContent === text)!;

function flatten(table: unknown, prefix = ''): string[] {
  if (typeof table !== 'object' || table === null) return [prefix];
  return Object.entries(table).flatMap(([k, v]) => flatten(v, prefix ? `${prefix}.${k}` : k));
}

describe('configuration transfer panel', () => {
  it.each(['en', 'es'] as const)('has every French text in %s too', (language) => {
    const fr = flatten(INTERFACE_TEXTS.fr.toolsPage.tools.userConfigTransfer);
    expect(flatten(INTERFACE_TEXTS[language].toolsPage.tools.userConfigTransfer)).toEqual(fr);
    expect(fr).toHaveLength(21);
  });

  it('shows the three cards; while an operation runs every button is disabled and the import button spins', async () => {
    let finish = () => {};
    ops.exportUserConfig.mockImplementationOnce(() => new Promise<void>((resolve) => (finish = resolve)));
    const host = await render();
    expect([...host.querySelectorAll('h2')].map((h) => h.textContent)).toEqual(['Configuration', 'Export / Import', 'Réinitialiser']);
    expect(host.querySelector('p.whitespace-pre-line')!.textContent).toMatch(/^Exporte votre configuration.*\n\nLe fichier contient/s);
    await act(async () => named(host, 'Exporter').click());
    expect(ops.exportUserConfig).toHaveBeenCalledTimes(1);
    expect(buttons(host).every((b) => b.disabled)).toBe(true);
    expect(named(host, 'Importer un fichier').querySelector('.loading')).not.toBeNull();
    await act(async () => finish());
    expect(buttons(host).some((b) => b.disabled)).toBe(false);
  });

  it('imports the chosen file’s text and clears the chooser so the same file can be chosen again', async () => {
    const host = await render();
    const input = host.querySelector<HTMLInputElement>('input[type="file"]')!;
    expect(input.accept).toBe('.json,application/json');
    const file = new File(['{"format":"vorlane2-user-config"}'], 'vorlane2-config-2026-12-15.json', { type: 'application/json' });
    Object.defineProperty(input, 'files', { value: [file], configurable: true });
    await act(async () => input.dispatchEvent(new Event('change', { bubbles: true })));
    await vi.waitFor(() => expect(ops.importUserConfig).toHaveBeenCalledWith('{"format":"vorlane2-user-config"}'));
    expect(input.value).toBe('');
  });

  it('resets from the error-styled button, and speaks Spanish when asked', async () => {
    await i18next.changeLanguage('es');
    const host = await render();
    const reset = named(host, 'Restablecer');
    expect(reset.className).toContain('btn-error');
    await act(async () => reset.click());
    expect(ops.resetUserConfig).toHaveBeenCalledTimes(1);
  });
});
