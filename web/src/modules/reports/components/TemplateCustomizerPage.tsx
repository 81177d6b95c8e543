// The place reserved for editing print templates: for now every report and document, read-only,
// with its target entity and its number of parameters.
import { Info } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { SheetBanner } from '../../../kit/entitySheet/SheetBanner';
import { BaseSheet } from '../../../kit/sheet/BaseSheet';
import { allTemplates } from '../templates/catalogue/ALL_TEMPLATES';

export function TemplateCustomizerPage() {
  const { t } = useTranslation('livePreview');
  const templates = useMemo(() => allTemplates(), []);
  return (
    <BaseSheet
      banner={
        <SheetBanner
          entityType={t('customizer.entityType')}
          endpoint="quotation"
          title={t('customizer.title')}
          subtitle={t('customizer.subtitle')}
          standardActions={[]}
        />
      }
    >
      <div className="flex flex-col gap-3 p-3">
        <div role="note" className="alert alert-info alert-soft items-start">
          <Info size={18} aria-hidden />
          <div>
            <div className="font-semibold">{t('customizer.disabledTitle')}</div>
            <div className="text-sm">{t('customizer.disabledText')}</div>
          </div>
        </div>
        <div className="grid grid-cols-1 gap-3 md:grid-cols-2 lg:grid-cols-3" data-testid="template-cards">
          {templates.map((template) => {
            const Icon = template.icon;
            return (
              <div key={template.id} className="card border border-base-300 bg-base-100 p-3" data-template-card={template.id}>
                <div className="flex items-center gap-3">
                  <div className="flex size-10 shrink-0 items-center justify-center rounded-box bg-base-200">
                    <Icon size={20} />
                  </div>
                  <div className="min-w-0">
                    <div className="truncate font-semibold">{template.label}</div>
                    <div className="truncate text-xs opacity-70">{template.id}</div>
                  </div>
                </div>
                <div className="mt-2 text-sm">
                  {t('customizer.target')}
                  <code>{template.entityType}</code>
                </div>
                <div className="text-sm">{t('customizer.parameterCount', { count: template.parameters.length })}</div>
              </div>
            );
          })}
        </div>
      </div>
    </BaseSheet>
  );
}
