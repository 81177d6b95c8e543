import { Hash } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { AutoFormGrid } from '../../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../../kit/sheet/FormSection';
import { DocumentReferenceColumn } from './DocumentReferenceColumn';

export interface DocumentReferencesSectionProps {
  fkField: string;
  documentId: string | null | undefined;
  withInternal?: boolean;
}

/** "Nos références" (when asked) and "Vos références" of a document. */
export function DocumentReferencesSection({ fkField, documentId, withInternal = false }: DocumentReferencesSectionProps) {
  const { t } = useTranslation('controls');
  return (
    <FormSection title={t('references.sectionTitle')} icon={<Hash />} variant="neutral">
      <AutoFormGrid minItemWidth={180} maxColumns={2}>
        {withInternal && <DocumentReferenceColumn fkField={fkField} documentId={documentId} isExternal={false} label={t('references.ours')} />}
        <DocumentReferenceColumn fkField={fkField} documentId={documentId} isExternal label={t('references.yours')} />
      </AutoFormGrid>
    </FormSection>
  );
}
