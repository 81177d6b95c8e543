import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import i18next from 'i18next';
import { Checkbox } from '../../kit/fields/Checkbox';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import { NS } from './collectiveShared';
import { FILE_SIZE_LIMITS, fileSizeRefusal } from '../../kit/files/fileSizeRefusal';
import { notify } from '../../kit/dialogs/notify';
import * as coreOps from '../../modules/collectiveContracts/coreOps';

/** The import route's body, in this order. Only the file's name is sent, never a path. */
export interface PriceListImportPayload {
  fileName: string;
  fileContentBase64: string;
  createMissingArticles: boolean;
  articleType: string | null;
}

export const ARTICLE_TYPES = ['P', 'M', 'O', 'D'] as const;

/** The file's base64 content from its data URL: what follows the first comma. */
export function dataUrlContent(dataUrl: string): string {
  const comma = dataUrl.indexOf(',');
  return comma < 0 ? '' : dataUrl.slice(comma + 1);
}

/** The last segment of a file name, whatever the browser gives: the server never sees a path. */
export function bareFileName(name: string): string {
  const parts = name.split(/[\\/]/);
  return parts[parts.length - 1] ?? '';
}

export function CollectiveContractPriceListImportModal({ onConfirm, onClose }: { onConfirm: (payload: PriceListImportPayload) => void; onClose: () => void }) {
  const { t } = useTranslation(NS);
  const [file, setFile] = useState<{ name: string; content: string } | null>(null);
  const [create, setCreate] = useState(false);
  const [type, setType] = useState<string>('P');
  const types: DropdownOption[] = ARTICLE_TYPES.map((value) => ({ value, label: i18next.t(`enums:lineType.${value}`, { defaultValue: value }) }));
  const valid = file !== null && coreOps.isPriceListImportPayloadValid(file.name, create, create ? type : '');
  const choose = (chosen: File | undefined) => {
    if (!chosen) {
      setFile(null);
      return;
    }
    const tooLarge = fileSizeRefusal(chosen, FILE_SIZE_LIMITS.spreadsheet);
    if (tooLarge) {
      setFile(null);
      notify.error(tooLarge);
      return;
    }
    const reader = new FileReader();
    reader.onload = () => setFile({ name: bareFileName(chosen.name), content: dataUrlContent(String(reader.result ?? '')) });
    reader.onerror = () => setFile(null);
    reader.readAsDataURL(chosen);
  };
  return (
    <ClientModalFrame
      title={t('priceListImport.modalTitle')}
      closeLabel={t('common.cancel')}
      onClose={onClose}
      testId="price-list-import-modal"
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button
            type="button"
            className="btn btn-primary btn-sm"
            disabled={!valid}
            onClick={() => file && onConfirm({ fileName: file.name, fileContentBase64: file.content, createMissingArticles: create, articleType: create ? type : null })}
          >
            {t('priceListImport.confirm')}
          </button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        <input type="file" accept=".xls,.xlsx" className="file-input file-input-bordered file-input-sm w-full" data-import-file onChange={(e) => choose(e.target.files?.[0])} />
        <Checkbox label={t('priceListImport.createMissingArticles')} checked={create} onChange={setCreate} />
        {create && <SmartCombobox label={t('priceListImport.articleType')} options={types} value={type} onChange={(v) => typeof v === 'string' && setType(v)} allowClear={false} />}
      </div>
    </ClientModalFrame>
  );
}
