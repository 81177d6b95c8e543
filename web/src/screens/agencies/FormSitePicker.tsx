import { useFormField } from '../../kit/form/useFormField';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { SitePickerSection } from '../../modules/sites/components/SitePickerSection';

/** The site picker bound to a site field of the form's record; a new site is named `newSiteName`. */
export function FormSitePicker({ field, newSiteName, title }: { field: string; newSiteName: unknown; title?: string }) {
  const site = useFormField(field);
  const readOnly = useSheetReadOnly();
  return (
    <SitePickerSection
      title={title}
      siteId={typeof site.value === 'string' ? site.value : null}
      onSiteIdChange={site.onChange}
      siteNameForCreation={typeof newSiteName === 'string' && newSiteName !== '' ? newSiteName : null}
      readOnly={readOnly || site.disabled}
    />
  );
}
