// The report templates a selection of rows can be printed with, above the page.
import { Printer, X } from 'lucide-react';
import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { MODAL_LAYER_CLASS } from '../../../kit/dialogs/MODAL_LAYER_CLASS';

export interface SelectionPrintTemplate {
  id: string;
  label: string;
  icon?: ReactNode;
}

export interface SelectionPrintChooserProps {
  isOpen: boolean;
  templates: readonly SelectionPrintTemplate[];
  selectionCount: number;
  onPick: (templateId: string) => void;
  onClose: () => void;
}

export function SelectionPrintChooser({ isOpen, templates, selectionCount, onPick, onClose }: SelectionPrintChooserProps) {
  const { t } = useTranslation('livePreview');
  if (!isOpen) return null;
  return createPortal(
    <div className={MODAL_LAYER_CLASS} style={{ background: 'rgba(0, 0, 0, 0.4)' }} data-testid="selection-print-chooser" onClick={(e) => e.target === e.currentTarget && onClose()}>
      <div role="dialog" aria-modal="true" className="flex flex-col gap-3 overflow-y-auto rounded-box bg-base-100 p-4 shadow-xl" style={{ width: '28rem', maxWidth: '95vw', maxHeight: '80vh' }}>
        <div className="flex items-center gap-2">
          <Printer size={18} />
          <h2 className="flex-1 font-bold">{t('chooser.title')}</h2>
          <button type="button" className="btn btn-ghost btn-sm btn-square" title="Annuler" onClick={onClose}>
            <X size={16} />
          </button>
        </div>
        <p className="text-sm">{t('chooser.subtitle', { count: selectionCount })}</p>
        {templates.map((template) => (
          <button key={template.id} type="button" className="btn btn-outline btn-sm justify-start" onClick={() => onPick(template.id)}>
            {template.icon}
            {template.label}
          </button>
        ))}
      </div>
    </div>,
    document.body,
  );
}
