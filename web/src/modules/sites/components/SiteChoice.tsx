import { Plus } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { SiteCombobox } from './SiteCombobox';

// The sites offered come with their address and its area and residence.
const PICKER_RELATIONS = ['address', 'address.geographicalArea', 'address.residence'];

export interface SiteChoiceProps {
  onPick: (siteId: string) => void;
  onCreate: () => void;
  readOnly?: boolean;
}

/** The choice of a site for a record that has none: "Assigner un site existant", or "Créer un nouveau site". */
export function SiteChoice({ onPick, onCreate, readOnly = false }: SiteChoiceProps) {
  const { t } = useTranslation('clientSheet');
  return (
    <div className="flex flex-col gap-3" data-site-choice>
      <SiteCombobox
        label={t('sites.assignExisting')}
        placeholder={t('sites.siteNamePlaceholder')}
        relations={PICKER_RELATIONS}
        value={null}
        onChange={(value) => {
          if (typeof value === 'string' && value !== '') onPick(value);
        }}
        readOnly={readOnly}
      />
      <div className="divider my-0 text-xs">{t('addresses.or')}</div>
      <button type="button" className="btn btn-outline btn-sm" disabled={readOnly} onClick={onCreate}>
        <Plus className="size-4" aria-hidden />
        {t('sites.createNew')}
      </button>
    </div>
  );
}
