import { ArrowLeft } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { ARTICLE_HISTORY_TABLES } from '../../modules/tables/server/articleHistory/ARTICLE_HISTORY_TABLES';
import { buildSwitchTab } from '../../modules/tables/server/buildSwitchTab';
import { SwitchTableTabs } from '../../modules/tables/server/SwitchTableTabs';

export interface ArticleHistoryViewProps {
  articleId: string;
  onBack?: () => void;
}

/** The article's invoices, interventions, replacements, quotations, delivery notes, movements and purchases. */
export function ArticleHistoryView({ articleId, onBack }: ArticleHistoryViewProps) {
  const { t } = useTranslation('articleSheet');
  const tabs = useMemo(() => ARTICLE_HISTORY_TABLES.map((config) => buildSwitchTab(config, t(config.labelKey))), [t]);
  return (
    <div className="flex h-full min-h-0 flex-col gap-2" data-article-history>
      {onBack && (
        <div>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onBack}>
            <ArrowLeft className="size-4" aria-hidden />
            {t('history.back')}
          </button>
        </div>
      )}
      <div className="min-h-0 flex-1">
        <SwitchTableTabs tabs={tabs} scope={articleId} defaultTabId="factures" />
      </div>
    </div>
  );
}
