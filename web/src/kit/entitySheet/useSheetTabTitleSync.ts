import { useEffect } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { useInterfaceLanguage } from '../hooks/useInterfaceTranslation';
import { useCurrentTabId } from '../sheet/useCurrentTabId';
import { getEntityListConfig } from '../../utils/getEntityListConfig';
import { sheetTabId } from '../sheet/sheetTabId';
import { sheetTabTitles } from '../sheet/sheetTabTitles';

/**
 * Keeps the title of a sheet's own tab equal to the sheet title its list configuration gives
 * for the record ("Nouveau devis", then the quotation's number), in the interface language: a
 * change of language titles it again. A sheet shown inside another tab leaves that tab's title
 * alone; an answer that comes after a newer run is dropped.
 */
export function useSheetTabTitleSync(endpoint: string, id: string | null | undefined, record: EntityRecord | null | undefined): void {
  const tabId = useCurrentTabId();
  const language = useInterfaceLanguage();
  useEffect(() => {
    if (!tabId || !id || tabId.toLowerCase() !== sheetTabId(endpoint, id).toLowerCase()) return;
    let live = true;
    void getEntityListConfig(endpoint)
      .then((config) => {
        const getSheetTitle = config?.getSheetTitle;
        if (!live || typeof getSheetTitle !== 'function' || !record) return;
        const title = String((getSheetTitle as (r: EntityRecord) => unknown)(record) ?? '');
        const tabs = sheetTabTitles();
        const current = tabs.titleOf(tabId);
        if (title !== '' && current !== undefined && current !== title) tabs.setTitle(tabId, title);
      })
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [endpoint, id, record, tabId, language]);
}
