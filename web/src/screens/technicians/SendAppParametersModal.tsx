import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { Checkbox } from '../../kit/fields/Checkbox';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import { textOf } from './textOf';

export interface SendAppParametersChoice {
  technicianIds: string[];
  sendArticles: boolean;
  sendTables: boolean;
}

/** The technicians the parameters can go to: in service, with an application identifier. */
export function appRecipients(technicians: readonly EntityRecord[]): EntityRecord[] {
  return technicians.filter((t) => t.Obsolete !== true && textOf(t.AppUsername).trim() !== '');
}

export function SendAppParametersModal({ technicians, onClose }: { technicians: readonly EntityRecord[]; onClose: (choice: SendAppParametersChoice | null) => void }) {
  const { t } = useTranslation('technicianSheet');
  const [recipients, setRecipients] = useState(() => appRecipients(technicians));
  const [articles, setArticles] = useState(true);
  const [tables, setTables] = useState(true);
  const loadAll = async () => {
    const store = getStoreByName('technician')!;
    await store.getAll(500, 1);
    setRecipients(appRecipients(store.getItems()));
  };
  const cancel = () => onClose(null);
  const canSend = recipients.length > 0 && (articles || tables);
  return (
    <ClientModalFrame
      title={t('sendParameters.title')}
      closeLabel={t('sendParameters.cancel')}
      onClose={cancel}
      testId="send-app-parameters-modal"
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={cancel}>
            {t('sendParameters.cancel')}
          </button>
          <button
            type="button"
            className="btn btn-primary btn-sm"
            disabled={!canSend}
            onClick={() => onClose({ technicianIds: recipients.map((r) => textOf(r.Id)), sendArticles: articles, sendTables: tables })}
          >
            {t('sendParameters.confirm')}
          </button>
        </>
      }
    >
      <div className="flex flex-col gap-3" data-send-parameters>
        <div className="flex items-center justify-between">
          <span className="font-medium">{t('sendParameters.recipients')}</span>
          <button type="button" className="btn btn-outline btn-xs" onClick={() => void loadAll()}>
            {t('sendParameters.allTechnicians')}
          </button>
        </div>
        {recipients.length === 0 ? (
          <p className="text-sm opacity-70">{t('sendParameters.none')}</p>
        ) : (
          <ul className="list-disc pl-5 text-sm" data-recipients>
            {recipients.map((r) => (
              <li key={textOf(r.Id)}>{textOf(r.Name)}</li>
            ))}
          </ul>
        )}
        <div className="flex gap-6">
          <Checkbox label={t('sendParameters.articles')} checked={articles} onChange={setArticles} />
          <Checkbox label={t('sendParameters.tables')} checked={tables} onChange={setTables} />
        </div>
      </div>
    </ClientModalFrame>
  );
}

/** Opens the dialog over the page; resolves with the choice, or null when cancelled. */
export function openSendAppParametersModal(technicians: readonly EntityRecord[]): Promise<SendAppParametersChoice | null> {
  return new Promise((resolve) => {
    mountDetachedRoot(
      (close) => (
        <SendAppParametersModal
          technicians={technicians}
          onClose={(choice) => {
            close();
            resolve(choice);
          }}
        />
      ),
      MODAL_LAYER_CLASS,
    );
  });
}
