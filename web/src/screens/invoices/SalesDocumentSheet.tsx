import type { ReactNode } from 'react';
import type { BannerActionButton } from '../../kit/entitySheet/BannerActionButton';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import type { DrawerHandleProps } from '../../kit/entitySheet/SheetBottomDrawerConfig';
import type { SheetState } from '../../kit/entitySheet/useSheet';
import { FormProvider } from '../../kit/form/FormProvider';
import { useLineFocusStore } from '../../modules/reports/state/useLineFocusStore';

export interface SalesDocumentSheetProps {
  /** The document's endpoint, which is also its store and the entity type a line focus request names. */
  endpoint: string;
  entityId: string;
  entityType: string;
  title: string;
  subtitle: string;
  badges: readonly SheetBadge[];
  actions: readonly BannerActionButton[];
  sheet: SheetState;
  renderHandle: (handle: DrawerHandleProps) => ReactNode;
  /** The lines drawer's content, in the document's form. */
  lines: ReactNode;
  /** The page of sections, in the document's form. */
  children: ReactNode;
}

/**
 * The frame of a sales document's sheet (an invoice, a delivery note): the banner, one page of
 * sections, and the lines drawer, which a request to focus one of the document's lines opens.
 */
export function SalesDocumentSheet({ endpoint, entityId, entityType, title, subtitle, badges, actions, sheet, renderHandle, lines, children }: SalesDocumentSheetProps) {
  const openTick = useLineFocusStore((s) => (s.request && s.request.entityType === endpoint && s.request.entityId === entityId ? s.request.tick : undefined));
  return (
    <EntitySheet
      endpoint={endpoint}
      entityId={entityId}
      entityType={entityType}
      title={title}
      subtitle={subtitle || undefined}
      badges={badges}
      customActions={actions}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
      scrollable
      bottomDrawer={{
        closedHeight: 60,
        defaultHeight: 500,
        openTick,
        renderHandle,
        children: (
          <FormProvider storeName={endpoint} itemId={entityId}>
            {lines}
          </FormProvider>
        ),
      }}
    >
      <FormProvider storeName={endpoint} itemId={entityId}>
        <div className="p-4">{children}</div>
      </FormProvider>
    </EntitySheet>
  );
}
