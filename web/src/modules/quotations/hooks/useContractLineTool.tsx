import i18next from 'i18next';
import { useCallback, useState } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { notify } from '../../../kit/dialogs/notify';
import { AddContractLinesModal } from '../components/AddContractLinesModal';
import { applyAddContractLines, applyAddDeviceParc, loadSiteClientContracts } from '../utils/quotationCommands';

type Mode = 'contract' | 'parc';
const t = (key: string) => i18next.t(`quotationSheet:${key}`);

/**
 * The "Ajouter le contrat" and "Ajouter le parc" tools of a quotation's lines: the contract
 * chooser over the contracts of the quotation's client-at-site, then the command.
 */
export function useContractLineTool(quotationId: string | null, onDone?: (created: number) => void) {
  const [mode, setMode] = useState<Mode | null>(null);
  const [contracts, setContracts] = useState<readonly EntityRecord[]>([]);
  const [isLoading, setLoading] = useState(false);
  const current = () => (quotationId ? getStoreByName('quotation')?.getById(quotationId) : undefined);

  const open = useCallback(
    async (next: Mode) => {
      const quotation = current();
      if (!quotation || typeof quotation.SiteClientId !== 'string' || quotation.SiteClientId === '') {
        notify.warning(t('lines.noClient'), t('lines.sectionTitle'));
        return;
      }
      setMode(next);
      setLoading(true);
      const list = await loadSiteClientContracts(quotation);
      setContracts(list);
      setLoading(false);
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [quotationId],
  );
  const close = useCallback(() => setMode(null), []);
  const confirm = useCallback(
    async (contractId: string, includeDevices: boolean) => {
      const chosenMode = mode;
      setMode(null);
      const quotation = current();
      if (!quotation) return;
      const created = chosenMode === 'parc' ? await applyAddDeviceParc(quotation, contractId) : await applyAddContractLines(quotation, contractId, includeDevices);
      onDone?.(created);
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [mode, quotationId, onDone],
  );
  const modal = (
    <AddContractLinesModal
      isOpen={mode !== null}
      contracts={contracts}
      isLoading={isLoading}
      onConfirm={(id, devices) => void confirm(id, devices)}
      onClose={close}
      title={mode === 'parc' ? t('contractModal.parcTitle') : undefined}
      showIncludeDevices={mode !== 'parc'}
    />
  );
  return { openContract: () => open('contract'), openParc: () => open('parc'), modal };
}
