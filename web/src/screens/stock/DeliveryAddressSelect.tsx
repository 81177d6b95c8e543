import { useEffect, useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { useFormField } from '../../kit/form/useFormField';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { idText, store, text } from './stockShared';
import * as coreOps from '../../modules/stock/coreOps';

const COMMAND = 'set-delivery-address';

const siteOfSiteClient = (id: string | null) => idText(id ? store('siteClient').getById(id)?.SiteId : null);

/**
 * Points the order's delivery at a site: the order's rule answers the site of the mode chosen.
 * A site typed in through the site picker and replaced is dropped, never saved.
 */
export function applyDeliveryAddress(orderId: string, value: string): void {
  const orders = store('supplierOrder');
  const order = orders.getById(orderId);
  if (!order) return;
  const params = value.startsWith('agency:') ? { mode: 'agency', agencyId: value.slice('agency:'.length) } : { mode: value };
  const answer = orders.run((endpoint) => coreOps.executeCommandRule(endpoint, order, COMMAND, params));
  if (!answer || !Object.hasOwn(answer, 'SiteId')) return;
  const next = idText(answer.SiteId);
  const previous = idText(orders.getById(orderId)?.SiteId ?? order.SiteId);
  const before = idText(order.SiteId);
  for (const dropped of new Set([before, previous]))
    if (dropped && dropped !== next && store('site').isItemCreated(dropped)) store('site').revertCreate(dropped);
  orders.updateItemLocally(orderId, { SiteId: next });
}

/** The selector "Adresse": none, the client's site, the supplier's, or an agency's delivery site; it follows the client at site. */
export function DeliveryAddressSelect({ orderId }: { orderId: string }) {
  const { t } = useTranslation('supplierOrderSheet');
  const readOnly = useSheetReadOnly();
  const agencies = store('agency');
  useStoreVersion(agencies);
  useStoreVersion(store('siteClient'));
  useStoreVersion(store('articleSupplier'));
  const siteId = idText(useFormField('SiteId').value);
  const siteClientId = idText(useFormField('SiteClientId').value);
  const supplierId = idText(useFormField('ArticleSupplierId').value);
  const agencyList = agencies.getItems();
  const options = useMemo<DropdownOption[]>(
    () => [
      { value: 'none', label: t('delivery.modes.none') },
      { value: 'client', label: t('delivery.modes.client') },
      { value: 'supplier', label: t('delivery.modes.supplier') },
      ...agencyList.map((a) => ({ value: `agency:${String(a.Id)}`, label: text(a.Name) })),
    ],
    [t, agencyList],
  );
  const supplierSite = idText(supplierId ? store('articleSupplier').getById(supplierId)?.SiteId : null);
  const mode = coreOps.deliveryAddressMode(siteId, siteOfSiteClient(siteClientId), supplierSite, agencyList.map((a) => ({ Id: a.Id, AgencyDeliverySiteId: a.AgencyDeliverySiteId })));

  // A delivery to the former client's site follows the client at site.
  const previousClient = useRef(siteClientId);
  useEffect(() => {
    const former = previousClient.current;
    previousClient.current = siteClientId;
    if (former === siteClientId) return;
    const current = idText(store('supplierOrder').getById(orderId)?.SiteId);
    const formerSite = siteOfSiteClient(former);
    if (current !== null && current === formerSite) applyDeliveryAddress(orderId, siteClientId ? 'client' : 'none');
  }, [siteClientId, orderId]);

  return (
    <div data-delivery-address={mode}>
      <SmartCombobox
        label={t('delivery.deliverTo')}
        options={options}
        value={mode}
        allowClear={false}
        readOnly={readOnly}
        onChange={(v) => typeof v === 'string' && applyDeliveryAddress(orderId, v)}
      />
    </div>
  );
}
