import { useTranslation } from 'react-i18next';
import { notify } from '../../../kit/dialogs/notify';
import { useFormContext } from '../../../kit/form/useFormContext';
import { useFormField } from '../../../kit/form/useFormField';
import * as coreOps from '../../../core/ops.generated';

const PROPAGATE_COMMAND = 'propagate-vat-to-devices';
const filled = (v: unknown): v is string => typeof v === 'string' && v !== '';

/**
 * The VAT of the site in the enclosing form and its writer. Changing the site's VAT from one
 * rate to another offers to give the site's devices the new one as well.
 */
export function useSiteVatChange(): { value: unknown; onChange: (next: unknown) => void } {
  const { t } = useTranslation('clientSheet');
  const form = useFormContext();
  const state = useFormField('VatId');
  const onChange = (next: unknown) => {
    const before = state.value;
    state.onChange(next);
    const store = form?.storeHook;
    const id = form?.itemId;
    if (!store || !id || !filled(before) || !filled(next) || before === next) return;
    void notify
      .confirm(t('siteTab.propagateVat'), { title: t('siteTab.propagateVatTitle'), confirmLabel: t('siteTab.propagate'), cancelLabel: t('siteTab.dontPropagate') })
      .then((yes) => {
        const site = store.getById(id);
        if (yes && site) store.run((endpoint) => coreOps.executeCommandRule(endpoint, site, PROPAGATE_COMMAND, { oldVatId: before, newVatId: next }));
      });
  };
  return { value: state.value, onChange };
}
