// The device type picker: the type filling the category, the caller's acceptance rule, and
// the selection handed over on confirmation.
import '../testing/withDom';
import { act } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { initKitTexts } from '../testing/initKitTexts';
import { DeviceTypePickerDialog } from './DeviceTypePickerDialog';
import type { DeviceTypeSelection } from './DeviceTypeSelection';
import { openDeviceTypePicker } from './openDeviceTypePicker';
import { advanceAndSettle } from './testing/advanceAndSettle';
import { mountForTest } from './testing/mountForTest';

const ctx = useNodeCore(['deviceBrand', 'deviceType', 'deviceCategory', 'deviceEnergy']);
beforeAll(() => initKitTexts());
const { mount } = mountForTest();
beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));
afterEach(() => vi.useRealTimers());

const click = (el: Element) => act(() => void el.dispatchEvent(new MouseEvent('click', { bubbles: true })));
async function choose(view: HTMLElement, index: number, label: string) {
  click(view.querySelectorAll('[data-combobox]')[index]!);
  await advanceAndSettle(0);
  click([...document.querySelectorAll('[data-combobox-list] [data-option-index]')].find((o) => o.textContent === label)!);
  await advanceAndSettle(0);
}

describe('DeviceTypePickerDialog', () => {
  beforeEach(() => {
    ctx.server.table('deviceBrand', [{ Id: 'b1', Label: 'Atlantic' }]);
    ctx.server.table('deviceType', [
      { Id: 't1', Label: 'Chaudière murale', DeviceBrandId: 'b1', DeviceCategoryId: 'c1' },
      { Id: 't2', Label: 'Sans catégorie', DeviceBrandId: 'b1', DeviceCategoryId: null },
    ]);
    ctx.server.table('deviceCategory', [
      { Id: 'c1', Label: 'Chaudière' },
      { Id: 'c2', Label: 'Pompe' },
    ]);
    ctx.server.table('deviceEnergy', []);
  });

  it('a brand is required; the type fills its category, a type without one keeps it; confirm hands the selection over', async () => {
    const onConfirm = vi.fn();
    const view = mount(
      <DeviceTypePickerDialog
        title="Ajouter des appareils"
        requirementHint="Choisissez une marque"
        confirmLabel="Ajouter"
        cancelLabel="Annuler"
        validate={(s: DeviceTypeSelection) => s.deviceBrandId !== null}
        onConfirm={onConfirm}
        onClose={() => undefined}
      />,
    );
    const confirm = view.querySelector<HTMLButtonElement>('[data-confirm]')!;
    expect(confirm.disabled).toBe(true);
    expect(view.querySelector('[data-requirement-hint]')!.textContent).toBe('Choisissez une marque');
    expect(view.querySelectorAll('[data-combobox]')).toHaveLength(4);

    await choose(view, 0, 'Atlantic');
    expect(confirm.disabled).toBe(false);
    expect(view.querySelector('[data-requirement-hint]')).toBeNull();
    await choose(view, 2, 'Pompe');
    await choose(view, 1, 'Chaudière murale');
    await choose(view, 1, 'Sans catégorie');
    click(confirm);
    expect(onConfirm).toHaveBeenCalledWith({ deviceBrandId: 'b1', deviceTypeId: 't2', deviceCategoryId: 'c1', deviceEnergyId: null, residenceId: null });
  });

  it('opened from code over the page, without a residence select; cancel closes it', async () => {
    const onClose = vi.fn();
    act(() => {
      openDeviceTypePicker({ title: 'Appareils', confirmLabel: 'Ajouter', cancelLabel: 'Annuler', validate: () => true, onConfirm: () => undefined, onClose });
    });
    const layer = document.querySelector('[data-device-type-picker]')!.parentElement!;
    expect(layer.parentElement).toBe(document.body);
    expect(layer.className).toContain('fixed inset-0');
    expect(layer.querySelectorAll('[data-combobox]')).toHaveLength(4);
    click(layer.querySelector('button[title="Annuler"]')!);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(document.querySelector('[data-device-type-picker]')).toBeNull();
  });
});
