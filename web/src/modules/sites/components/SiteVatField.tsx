import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { useSiteVatChange } from '../hooks/useSiteVatChange';

/** The site's VAT, offering to pass a change on to the site's devices. */
export function SiteVatField() {
  const { value, onChange } = useSiteVatChange();
  return <SmartCombobox field="VatId" storeName="vat" value={value} onChange={onChange} />;
}
