import { Printer } from 'lucide-react';
import { type RefObject, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { notify } from '../../../kit/dialogs/notify';
import { toast } from '../../../kit/dialogs/toast';
import { NumberInput } from '../../../kit/fields/NumberInput';
import type { BridgePrinter } from '../../../generated/bridgeCommands';
import { getConfigValue } from '../../userConfig/state/getConfigValue';
import { saveUserConfiguration } from '../../userConfig/state/saveUserConfiguration';
import { setConfigValue } from '../../userConfig/state/setConfigValue';
import { copiesToPrint } from '../utils/copiesToPrint';
import { listPrinters } from '../utils/listPrinters';
import { preselectPrinter } from '../utils/preselectPrinter';
import { printFailureMessage } from '../utils/printFailureMessage';
import { printSilently } from '../utils/printSilently';
import { snapshotPreview } from '../utils/snapshotPreview';
import { withFullRender } from '../utils/withFullRender';

export interface PrinterPickerProps {
  /** The preview's container element. */
  previewRef: RefObject<HTMLElement | null>;
  /** The printed document's name in the printer's queue: "Devis D2026001", a report's title. */
  documentName?: string;
}

interface Listing {
  loading: boolean;
  printers: BridgePrinter[];
  /** The failure's message; "" for a failure without one. */
  error: string | null;
}

function rememberedPrinter(): string {
  try {
    return getConfigValue('selectedPrinter');
  } catch {
    return '';
  }
}

/**
 * The printing tab: the machine's printers, the copies, and the silent print of the preview,
 * which says where it went.
 */
export function PrinterPicker({ previewRef, documentName }: PrinterPickerProps) {
  const { t } = useTranslation('livePreview');
  const [listing, setListing] = useState<Listing>({ loading: true, printers: [], error: null });
  const [selected, setSelected] = useState('');
  const [copies, setCopies] = useState<number | undefined>(1);
  const [printing, setPrinting] = useState(false);

  useEffect(() => {
    let open = true;
    listPrinters().then(
      (printers) => {
        if (!open) return;
        setListing({ loading: false, printers, error: null });
        setSelected(preselectPrinter(printers, rememberedPrinter()));
      },
      (failure: unknown) => {
        if (open) setListing({ loading: false, printers: [], error: failure instanceof Error ? failure.message : '' });
      },
    );
    return () => {
      open = false;
    };
  }, []);

  const choose = (name: string) => {
    setSelected(name);
    if (name === '') return;
    try {
      setConfigValue('selectedPrinter', name);
      saveUserConfiguration().catch(() => {});
    } catch {
      // The choice still holds for this tab.
    }
  };

  const print = async () => {
    const container = previewRef.current;
    if (!container || selected === '') return;
    const count = copiesToPrint(copies);
    const confirmed = await notify.confirm(t('print.confirm', { count, printer: selected }), {
      title: t('print.dialogTitle'),
      confirmLabel: t('print.printButton'),
      cancelLabel: t('print.cancel'),
    });
    if (!confirmed) return;
    setPrinting(true);
    try {
      const snapshot = await withFullRender(container, () => snapshotPreview(container));
      await printSilently(snapshot, selected, count, undefined, documentName);
      // Where it went, the queue and the copies, in a toast that leaves the work where it is.
      toast.success(t('print.done', { count, printer: selected }), t('print.dialogTitle'));
    } catch (failure) {
      notify.error(printFailureMessage(failure, t, selected), t('print.dialogTitle'));
    } finally {
      setPrinting(false);
    }
  };

  if (listing.loading)
    return (
      <div className="flex items-center gap-2 p-3 text-sm" data-testid="printer-picker">
        <span className="loading loading-spinner loading-sm" />
        {t('print.searchingPrinters')}
      </div>
    );
  if (listing.error !== null)
    return (
      <div className="p-3 text-sm text-error" data-testid="printer-picker">
        {listing.error || t('print.listError')}
      </div>
    );
  if (listing.printers.length === 0)
    return (
      <div className="p-3 text-sm opacity-70" data-testid="printer-picker">
        {t('print.noPrinter')}
      </div>
    );
  return (
    <div className="flex flex-col gap-3 p-3" data-testid="printer-picker">
      <label className="flex flex-col gap-1 text-sm">
        <span className="font-medium">{t('print.printerLabel')}</span>
        <select className="select select-sm w-full" value={selected} onChange={(e) => choose(e.target.value)} data-testid="printer-select">
          <option value="" />
          {listing.printers.map((p) => (
            <option key={p.name} value={p.name}>
              {p.isDefault ? `${p.name} ${t('print.defaultPrinterSuffix')}` : p.name}
            </option>
          ))}
        </select>
      </label>
      <NumberInput label={t('print.copiesLabel')} value={copies} onChange={setCopies} min={1} max={99} step={1} />
      <button type="button" className="btn btn-primary btn-sm" disabled={printing || selected === ''} onClick={() => void print()}>
        {printing ? <span className="loading loading-spinner loading-xs" /> : <Printer size={16} />}
        {printing ? t('print.printing') : t('print.printButton')}
      </button>
      <p className="text-xs opacity-70">{t('print.note')}</p>
    </div>
  );
}
