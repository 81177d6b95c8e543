import i18next from 'i18next';
import { X } from 'lucide-react';
import { useState } from 'react';
import { DialogPanel } from '../../kit/dialogs/DialogPanel';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { SmartCombobox } from '../../kit/search/SmartCombobox';

/** Asks which vehicle's stock to copy onto this one; answers its id, or null when abandoned. */
export function chooseSourceVehicle(vehicleId: string): Promise<string | null> {
  return new Promise((resolve) => {
    mountDetachedRoot(
      (close) => (
        <VehicleChoice
          vehicleId={vehicleId}
          onDone={(chosen) => {
            close();
            resolve(chosen);
          }}
        />
      ),
      MODAL_LAYER_CLASS,
    );
  });
}

function VehicleChoice({ vehicleId, onDone }: { vehicleId: string; onDone: (chosen: string | null) => void }) {
  const t = (key: string) => i18next.t(`vehicleSheet:${key}`);
  const [chosen, setChosen] = useState<string | null>(null);
  const other = chosen !== null && chosen !== vehicleId;
  return (
    <DialogPanel
      kind="info"
      title={t('stock.duplicateTitle')}
      message=""
      onBackdrop={() => onDone(null)}
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={() => onDone(null)}>
            {t('stock.duplicateCancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={!other} onClick={() => onDone(chosen)}>
            {t('stock.duplicateConfirm')}
          </button>
        </>
      }
    >
      <button type="button" className="btn btn-circle btn-ghost btn-xs absolute right-2 top-2" aria-label={i18next.t('controls:expand.close')} onClick={() => onDone(null)}>
        <X className="size-4" aria-hidden />
      </button>
      <div className="mt-2" data-vehicle-choice>
        <SmartCombobox
          label={i18next.t('entities:vehicle._label')}
          storeName="vehicle"
          value={chosen}
          onChange={(value) => setChosen(typeof value === 'string' && value !== '' ? value : null)}
        />
      </div>
    </DialogPanel>
  );
}
