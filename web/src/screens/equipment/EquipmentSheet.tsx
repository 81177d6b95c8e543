import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';

export interface EquipmentSheetProps {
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

/** The frame the equipment sheets share: the banner named by one field, the standard actions, their cards or tabs. */
export function EquipmentSheet({ endpoint, entityId, namespace, titleField, subtitleField, tabs, children }: EquipmentSheetProps) {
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
