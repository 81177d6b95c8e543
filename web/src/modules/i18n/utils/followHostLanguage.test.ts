import i18next from 'i18next';
import { describe, expect, it, vi } from 'vitest';
import type { DesktopBridge } from '../../../utils/desktopBridge';
import { followHostLanguage } from './followHostLanguage';

function fakeBridge() {
  const invoke = vi.fn(() => Promise.resolve(null));
  return { bridge: { invoke } as unknown as DesktopBridge, invoke };
}

describe('followHostLanguage', () => {
  it('hands the host the language and its edit menu\'s labels at the start and at each change, until stopped', async () => {
    const instance = i18next.createInstance();
    const editMenu = (cut: string, copy: string, paste: string, selectAll: string) => ({ controls: { editMenu: { cut, copy, paste, selectAll } } });
    await instance.init({
      lng: 'fr',
      supportedLngs: ['fr', 'en', 'es'],
      resources: {
        fr: editMenu('Couper', 'Copier', 'Coller', 'Tout sélectionner'),
        en: editMenu('Cut', 'Copy', 'Paste', 'Select all'),
        es: editMenu('Cortar', 'Copiar', 'Pegar', 'Seleccionar todo'),
      },
    });
    const { bridge, invoke } = fakeBridge();
    const stop = followHostLanguage(instance, bridge);
    await instance.changeLanguage('es');
    await instance.changeLanguage('en');
    stop();
    await instance.changeLanguage('fr');
    expect(invoke.mock.calls).toEqual([
      ['set_interface_language', { language: 'fr', cut: 'Couper', copy: 'Copier', paste: 'Coller', selectAll: 'Tout sélectionner' }],
      ['set_interface_language', { language: 'es', cut: 'Cortar', copy: 'Copiar', paste: 'Pegar', selectAll: 'Seleccionar todo' }],
      ['set_interface_language', { language: 'en', cut: 'Cut', copy: 'Copy', paste: 'Paste', selectAll: 'Select all' }],
    ]);
  });

  it('does nothing outside the desktop host, and a refusal stays quiet', async () => {
    const instance = i18next.createInstance();
    await instance.init({ lng: 'fr', resources: {} });
    expect(() => followHostLanguage(instance, undefined)()).not.toThrow();
    const invoke = vi.fn(() => Promise.reject(new Error('Command set_interface_language not found')));
    followHostLanguage(instance, { invoke } as unknown as DesktopBridge);
    await Promise.resolve();
    expect(invoke).toHaveBeenCalledTimes(1);
  });
});
