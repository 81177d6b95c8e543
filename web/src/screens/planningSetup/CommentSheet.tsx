import { FileText, MessageSquare } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Checkbox } from '../../kit/fields/Checkbox';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { parameterValue } from '../../kit/form/parameterValue';
import { useFormField } from '../../kit/form/useFormField';
import { RichTextEditor } from '../../kit/richText/RichTextEditor';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { RecordSheet } from '../RecordSheet';
import { FieldsSection } from '../FieldsSection';
import { SPECIFIC_CUSTOMER_CODE } from './SPECIFIC_CUSTOMER_CODE';

function MobileAppNote() {
  const { t } = useTranslation('commentSheet');
  const forApp = useFormField('ForMobileApp').value === true;
  if (!forApp) return null;
  return (
    <p className="col-span-full text-xs text-warning" data-mobile-note>
      {t('misc.mobileFormatting')}
    </p>
  );
}

/** A comment template: where it is offered, and its rich text. */
export function CommentSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('commentSheet');
  const mentions = parameterValue('specific') === SPECIFIC_CUSTOMER_CODE;
  return (
    <RecordSheet endpoint="comment" entityId={entityId} namespace="commentSheet" titleField="Label">
      <FormProvider storeName="comment" itemId={entityId}>
        <div className="p-4" data-comment-sheet>
          <SectionGrid columns={6} spans={[6, 6]} gap={16}>
            <FieldsSection title={t('sections.comment')} icon={MessageSquare} variant="primary">
              <TextInput field="Label" />
              <AgencyCombobox field="AgencyId" />
              <Checkbox field="ForIntervention" />
              <Checkbox field="ForQuotation" />
              <Checkbox field="ForMobileApp" />
              {mentions && <Checkbox field="ForMentions" />}
              <MobileAppNote />
            </FieldsSection>
            <FormSection title={t('sections.text')} icon={<FileText className="size-4" aria-hidden />} variant="secondary">
              <RichTextEditor field="RtfText" minHeight="320px" />
            </FormSection>
          </SectionGrid>
        </div>
      </FormProvider>
    </RecordSheet>
  );
}
