import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { EntitySheet } from '../kit/entitySheet/EntitySheet';
import type { SheetTabDef } from '../kit/entitySheet/SheetTabDef';
import { useSheet } from '../kit/entitySheet/useSheet';

export interface RecordSheetProps {
  endpoint: string;
  entityId: string;
  /** The sheet's text namespace, whose `banner.entityType` and `banner.new` head the banner. */
  namespace: string;
  titleField: string;
  subtitleField?: string;
  tabs?: readonly SheetTabDef[];
  children?: ReactNode;
}

const text = (v: unknown) => (typeof v === 'string' ? v : typeof v === 'number' ? String(v) : '');

/**
 * The frame of a sheet whose banner is named by one field of its record (else the namespace's
 * text for a new one), with the standard actions and its cards or tabs.
 */
export function RecordSheet({ endpoint, entityId, namespace, titleField, subtitleField, tabs, children }: RecordSheetProps) {
  const { t } = useTranslation(namespace);
  const sheet = useSheet({ endpoint, id: entityId });
  return (
    <EntitySheet
      endpoint={endpoint}
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={text(sheet.item[titleField]) || t('banner.new')}
      subtitle={subtitleField ? text(sheet.item[subtitleField]) : undefined}
      tabs={tabs}
      defaultTab={tabs?.[0]?.id}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    >
      {children && <div className="mx-auto w-full max-w-6xl">{children}</div>}
    </EntitySheet>
  );
}
