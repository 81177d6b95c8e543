import { MODAL_LAYER_CLASS } from '../dialogs/MODAL_LAYER_CLASS';
import { mountDetachedRoot } from '../dialogs/mountDetachedRoot';
import { DeviceTypePickerDialog, type DeviceTypePickerDialogProps } from './DeviceTypePickerDialog';

/**
 * Opens the device type picker over the page; cancelling closes it, and so does confirming
 * once `onConfirm` has been called. Answers the close function.
 */
export function openDeviceTypePicker(props: Omit<DeviceTypePickerDialogProps, 'onClose'> & { onClose?: () => void }): () => void {
  return mountDetachedRoot(
    (close) => (
      <DeviceTypePickerDialog
        {...props}
        onConfirm={(selection) => {
          props.onConfirm(selection);
          close();
        }}
        onClose={() => {
          props.onClose?.();
          close();
        }}
      />
    ),
    MODAL_LAYER_CLASS,
  );
}
