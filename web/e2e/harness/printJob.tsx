// Either window of a print job: with "printhost" in the address, the hidden print host as the
// application starts it; otherwise a three-page preview with `window.printJob.print(printer,
// copies)`, which takes the snapshot and runs the print road. "writeFails" makes the host
// unable to write its document.
import '../../src/index.css';
import { createRoot } from 'react-dom/client';
import { PrintPreview } from '../../src/modules/print/components/PrintPreview';
import { DEFAULT_REPORT_STYLE } from '../../src/modules/print/utils/DEFAULT_REPORT_STYLE';
import { listPrinters } from '../../src/modules/print/utils/listPrinters';
import type { PreviewItem } from '../../src/modules/print/utils/PreviewItem';
import { printSilently } from '../../src/modules/print/utils/printSilently';
import { snapshotPreview } from '../../src/modules/print/utils/snapshotPreview';
import { startPrintHost } from '../../src/modules/print/utils/startPrintHost';
import { withFullRender } from '../../src/modules/print/utils/withFullRender';

const params = new URLSearchParams(location.search);

const ITEMS: PreviewItem[] = [1, 2, 3].map((n) => ({
  kind: 'atomic',
  id: `b${n}`,
  node: <p>{`Contenu de la page ${n} — ${params.get('label') ?? 'main'}`}</p>,
  forcePageBreak: true,
}));

if (params.has('printhost')) {
  if (params.has('writeFails'))
    document.write = () => {
      throw new Error('Écriture du document refusée');
    };
  startPrintHost();
} else {
  (window as unknown as { printJob: unknown }).printJob = {
    listPrinters,
    async print(printer: string, copies: number): Promise<string> {
      const container = document.querySelector<HTMLElement>('.preview-container')!;
      try {
        const snapshot = await withFullRender(container, () => snapshotPreview(container));
        await printSilently(snapshot, printer, copies);
        return 'printed';
      } catch (failure) {
        return failure instanceof Error ? `error: ${failure.message}` : `text: ${String(failure)}`;
      }
    },
  };
  createRoot(document.getElementById('root')!).render(<PrintPreview items={ITEMS} settings={DEFAULT_REPORT_STYLE} />);
}
