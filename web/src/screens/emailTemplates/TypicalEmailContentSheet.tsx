import { Mail, Type } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { TextInput } from '../../kit/fields/TextInput';
import { useFormField } from '../../kit/form/useFormField';
import { normalizeRichText } from '../../kit/richText/normalizeRichText';
import { RichTextEditor } from '../../kit/richText/RichTextEditor';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { sanitizeHtml } from '../../modules/tables/cells/sanitizeHtml';
import { RecordSheet } from '../RecordSheet';

/** The sheet of an e-mail template: its name, agency and subject, and its formatted body. */
export function TypicalEmailContentSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('typicalEmailContentSheet');
  return (
    <RecordSheet endpoint="typicalEmailContent" entityId={entityId} namespace="typicalEmailContentSheet" titleField="Label">
      <div className="flex flex-col gap-4">
        <FormSection title={t('sections.main')} icon={<Mail className="size-4" aria-hidden />} variant="primary">
          <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
            <TextInput field="Label" />
            <AgencyCombobox field="AgencyId" />
            <TextInput field="Subject" span={2} />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.body')} icon={<Type className="size-4" aria-hidden />} variant="secondary">
          <MailBodyField />
        </FormSection>
      </div>
    </RecordSheet>
  );
}

/**
 * The body, which the documents are mailed with and which other users wrote: the editor is
 * only ever given its cleaned form.
 */
function MailBodyField() {
  const state = useFormField('MailBody');
  const shown = sanitizeHtml(typeof state.value === 'string' ? state.value : '');
  return (
    <RichTextEditor
      label={state.label}
      value={shown}
      onChange={(html) => {
        const next = normalizeRichText(html);
        if (next !== normalizeRichText(shown)) state.onChange(next);
      }}
      readOnly={state.disabled}
      readOnlyReason={state.readOnlyReason}
      error={state.error}
      minHeight="320px"
    />
  );
}
