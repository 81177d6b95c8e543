// The printer picker and the live preview's target store: the preselected printer, the copies
// asked for, what a cancel and each kind of failure give, and the target across two windows.
import '../../../kit/testing/withDom';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { FakeBrowser, openFakeWindow, settle } from '../../windows/testing/fakeBrowser';
import { createLivePreviewTargetStore, LIVE_PREVIEW_TARGET_KEY } from '../state/createLivePreviewTargetStore';
import { NO_PRINTER_ANSWER } from '../utils/printFailureMessage';
import { PrinterPicker } from './PrinterPicker';

const mocks = vi.hoisted(() => ({
  listPrinters: vi.fn(),
  printSilently: vi.fn(),
  snapshotPreview: vi.fn(() => ({ wrapperHtml: '', inlineStyle: '', fontFamily: 'Inter', title: 'Document' })),
  confirm: vi.fn(),
  error: vi.fn(),
  success: vi.fn(),
  remembered: { value: '' },
  saved: [] as string[],
}));
vi.mock('../utils/listPrinters', () => ({ listPrinters: mocks.listPrinters }));
vi.mock('../utils/printSilently', () => ({ printSilently: mocks.printSilently }));
vi.mock('../utils/snapshotPreview', () => ({ snapshotPreview: mocks.snapshotPreview }));
vi.mock('../utils/withFullRender', () => ({ withFullRender: async (_c: unknown, job: () => unknown) => job() }));
vi.mock('../../../kit/dialogs/notify', () => ({ notify: { confirm: mocks.confirm, error: mocks.error } }));
vi.mock('../../../kit/dialogs/toast', () => ({ toast: { success: mocks.success } }));
vi.mock('../../userConfig/state/getConfigValue', () => ({ getConfigValue: () => mocks.remembered.value }));
vi.mock('../../userConfig/state/setConfigValue', () => ({ setConfigValue: (_key: string, value: string) => mocks.saved.push(value) }));
vi.mock('../../userConfig/state/saveUserConfiguration', () => ({ saveUserConfiguration: async () => {} }));

let root: Root | undefined;
const PRINTERS = [
  { name: 'Bureau', isDefault: false },
  { name: 'PDF', isDefault: true },
];

beforeAll(() => initKitTexts(), 60_000);
beforeEach(() => {
  for (const m of [mocks.listPrinters, mocks.printSilently, mocks.snapshotPreview, mocks.confirm, mocks.error, mocks.success]) m.mockClear();
  mocks.listPrinters.mockResolvedValue(PRINTERS);
  mocks.printSilently.mockResolvedValue(undefined);
  mocks.confirm.mockResolvedValue(true);
  mocks.remembered.value = '';
  mocks.saved.length = 0;
});
afterEach(async () => {
  await act(async () => root?.unmount());
  root = undefined;
  document.body.innerHTML = '';
});

async function open(): Promise<HTMLElement> {
  const host = document.createElement('div');
  document.body.append(host);
  const preview = { current: document.createElement('div') };
  await act(async () => {
    root = createRoot(host);
    root.render(<PrinterPicker previewRef={preview} documentName="Devis D2026001" />);
  });
  await act(async () => new Promise((resolve) => setTimeout(resolve, 10)));
  return host;
}

async function typeCopies(host: HTMLElement, text: string) {
  const input = host.querySelector('input')!;
  await act(async () => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await act(async () => input.focus());
  await act(async () => input.blur());
}

async function clickPrint(host: HTMLElement) {
  await act(async () => {
    host.querySelector<HTMLButtonElement>('button')!.click();
    await new Promise((resolve) => setTimeout(resolve, 10));
  });
}

const select = (host: HTMLElement) => host.querySelector<HTMLSelectElement>('[data-testid=printer-select]')!;

describe('PrinterPicker', () => {
  it.each<[string, string, string]>([
    ['a remembered printer no longer installed: the default', 'Ancienne', 'PDF'],
    ['a remembered printer still installed', 'Bureau', 'Bureau'],
    ['nothing remembered: the default', '', 'PDF'],
  ])('preselects %s, saving nothing', async (_name, remembered, shown) => {
    mocks.remembered.value = remembered;
    const host = await open();
    expect(select(host).value).toBe(shown);
    expect([...select(host).options].map((o) => o.textContent)).toEqual(['', 'Bureau', 'PDF (par défaut)']);
    expect(mocks.saved).toEqual([]);
  });

  it('remembers a printer the user chooses', async () => {
    const host = await open();
    await act(async () => {
      select(host).value = 'Bureau';
      select(host).dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(mocks.saved).toEqual(['Bureau']);
  });

  it.each<[string, string, number, string]>([
    ['2,6', 'Imprimer 3 exemplaires sur « PDF » ?', 3, 'Imprimé sur « PDF » : 3 exemplaires.'],
    ['0', 'Imprimer 1 exemplaire sur « PDF » ?', 1, 'Imprimé sur « PDF » : 1 exemplaire.'],
    ['-4', 'Imprimer 1 exemplaire sur « PDF » ?', 1, 'Imprimé sur « PDF » : 1 exemplaire.'],
    ['', 'Imprimer 1 exemplaire sur « PDF » ?', 1, 'Imprimé sur « PDF » : 1 exemplaire.'],
    ['150', 'Imprimer 150 exemplaires sur « PDF » ?', 150, 'Imprimé sur « PDF » : 150 exemplaires.'],
  ])('copies %j ask "%s", print %i named by the document and say where it went', async (typed, question, copies, done) => {
    const host = await open();
    await typeCopies(host, typed);
    await clickPrint(host);
    expect(mocks.confirm).toHaveBeenCalledWith(question, { title: 'Impression', confirmLabel: 'Imprimer', cancelLabel: 'Annuler' });
    expect(mocks.printSilently).toHaveBeenCalledWith(expect.anything(), 'PDF', copies, undefined, 'Devis D2026001');
    expect(mocks.success).toHaveBeenCalledWith(done, 'Impression');
  });

  it('takes no snapshot when the confirmation is cancelled', async () => {
    mocks.confirm.mockResolvedValue(false);
    const host = await open();
    await clickPrint(host);
    expect(mocks.snapshotPreview).not.toHaveBeenCalled();
    expect(mocks.printSilently).not.toHaveBeenCalled();
  });

  it.each<[string, unknown, string]>([
    ['a native failure in plain text', 'Échec de l\'impression (hr=WebKitPrintError:1 , status=2)', "Échec de l'impression"],
    [
      'a printer gone since the list was read, by its name',
      'Imprimante indisponible ou introuvable',
      "L'imprimante « PDF » est introuvable ou n'accepte plus de travaux : rien n'a été imprimé. Vérifiez qu'elle est installée et allumée, ou choisissez-en une autre.",
    ],
    [
      'no answer of the printer',
      NO_PRINTER_ANSWER,
      "Échec de l'impression Le document peut encore sortir : vérifiez l'imprimante avant de relancer l'impression.",
    ],
    ['a time-out of the host', new Error("La fenêtre d'impression n'a pas démarré"), "La fenêtre d'impression n'a pas démarré"],
  ])('shows %s', async (_name, failure, message) => {
    mocks.printSilently.mockRejectedValue(failure);
    const host = await open();
    await clickPrint(host);
    expect(mocks.error).toHaveBeenCalledWith(message, 'Impression');
    expect(mocks.success).not.toHaveBeenCalled();
    expect(host.querySelector('button')!.disabled).toBe(false);
  });

  it.each<[string, () => Promise<unknown>, string]>([
    ['a listing failure without message', () => Promise.reject('EnumPrinters a échoué'), 'Impossible de lister les imprimantes'],
    ['no printer', async () => [], 'Aucune imprimante installée sur ce poste.'],
  ])('says %s', async (_name, answer, text) => {
    mocks.listPrinters.mockImplementation(answer);
    const host = await open();
    expect(host.textContent).toBe(text);
  });
});

describe('live preview target store', () => {
  it.each<[string, string | null, unknown]>([
    ['report ids that are not texts are dropped', JSON.stringify({ kind: 'report', templateId: 't', entityType: 'invoice', entityIds: [1, 'a', 'b'] }), { kind: 'report', templateId: 't', entityType: 'invoice', entityIds: ['a', 'b'] }],
    ['a record without kind', JSON.stringify({ entityType: 'quotation', entityId: '7' }), { kind: 'entity', entityType: 'quotation', entityId: '7' }],
    ['a record with a number id', JSON.stringify({ kind: 'entity', entityType: 'quotation', entityId: 7 }), null],
    ['not JSON', '{oops', null],
    ['nothing stored', null, null],
  ])('reads %s', (_name, stored, expected) => {
    const browser = new FakeBrowser();
    if (stored !== null) browser.localStorage.setItem(LIVE_PREVIEW_TARGET_KEY, stored);
    const store = createLivePreviewTargetStore(openFakeWindow(browser).platform);
    expect(store.getState().target).toEqual(expected);
  });

  it('brings a target set in one window to the other, without sending it back', async () => {
    const browser = new FakeBrowser();
    const a = createLivePreviewTargetStore(openFakeWindow(browser).platform);
    const b = createLivePreviewTargetStore(openFakeWindow(browser).platform);
    const target = { kind: 'entity' as const, entityType: 'invoice', entityId: '42' };
    a.getState().setTarget(target);
    await settle();
    expect(b.getState().target).toEqual(target);
    expect(browser.posted.filter((p) => p.channel === 'vorlane2-live-preview')).toHaveLength(1);
    expect(JSON.parse(browser.localStorage.getItem(LIVE_PREVIEW_TARGET_KEY)!)).toEqual(target);
    a.getState().setTarget(null);
    await settle();
    expect(b.getState().target).toBeNull();
    expect(browser.localStorage.getItem(LIVE_PREVIEW_TARGET_KEY)).toBeNull();
  });
});
