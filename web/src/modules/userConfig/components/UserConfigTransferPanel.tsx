import { TriangleAlert } from 'lucide-react';
import { type ChangeEvent, type ReactNode, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { exportUserConfig } from '../state/exportUserConfig';
import { importUserConfig } from '../state/importUserConfig';
import { resetUserConfig } from '../state/resetUserConfig';
import { FILE_SIZE_LIMITS, fileSizeRefusal } from '../../../kit/files/fileSizeRefusal';
import { notify } from '../../../kit/dialogs/notify';

export interface UserConfigTransferTool {
  /** The tool's key in the tools catalogue: "userConfigTransfer". */
  key: string;
}

function Card({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="card bg-base-100 border border-base-300">
      <div className="card-body gap-3 p-5">
        <h2 className="card-title text-base">{title}</h2>
        {children}
      </div>
    </section>
  );
}

/** The tools page's panel to export, import or reset the signed-in user's configuration. */
export function UserConfigTransferPanel({ tool }: { tool: UserConfigTransferTool }) {
  const { t } = useTranslation('toolsPage');
  const text = (key: string) => t(`tools.${tool.key}.${key}`);
  const [busy, setBusy] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);

  const run = async (operation: () => Promise<void>) => {
    setBusy(true);
    try {
      await operation();
    } finally {
      setBusy(false);
    }
  };

  const onFileChosen = (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const file = input.files?.[0];
    // Cleared so that choosing the same file again fires a change.
    input.value = '';
    if (!file) return;
    const tooLarge = fileSizeRefusal(file, FILE_SIZE_LIMITS.settings);
    if (tooLarge) notify.error(tooLarge);
    else void run(async () => importUserConfig(await file.text()));
  };

  return (
    <div className="flex w-full max-w-[48rem] flex-col gap-4" data-testid="user-config-transfer">
      <Card title={text('label')}>
        <p className="whitespace-pre-line text-sm">{text('description')}</p>
        <p className="flex items-start gap-2 text-sm text-warning">
          <TriangleAlert className="mt-0.5 size-4 shrink-0" aria-hidden />
          <span>{text('warning')}</span>
        </p>
      </Card>
      <Card title={text('transfer.title')}>
        <p className="text-sm">{text('transfer.description')}</p>
        <div className="card-actions">
          <button type="button" className="btn btn-primary btn-sm" disabled={busy} onClick={() => void run(exportUserConfig)}>
            {text('transfer.export')}
          </button>
          <button type="button" className="btn btn-sm" disabled={busy} onClick={() => chooser.current?.click()}>
            {busy && <span className="loading loading-spinner loading-xs" aria-hidden />}
            {text('transfer.import')}
          </button>
          <input ref={chooser} type="file" accept=".json,application/json" className="hidden" data-testid="user-config-file" onChange={onFileChosen} />
        </div>
      </Card>
      <Card title={text('reset.title')}>
        <p className="text-sm">{text('reset.description')}</p>
        <div className="card-actions">
          <button type="button" className="btn btn-error btn-sm" disabled={busy} onClick={() => void run(resetUserConfig)}>
            {text('reset.action')}
          </button>
        </div>
      </Card>
    </div>
  );
}
