import type { WindowChannel } from '../../windows/state/WindowPlatform';
import { buildPrintDocument } from './buildPrintDocument';
import { loadFontFaceCss } from './loadFontFaceCss';
import type { PrintMessage } from './PrintMessage';
import type { PrintSnapshot } from './PrintSnapshot';
import { waitForFonts } from './waitForFonts';

/** The host's side of one job: its document replaced by the print document, fonts ready, then answered. */
export async function renderPrintJob(channel: WindowChannel, jobId: string, snapshot: PrintSnapshot, doc: Document = document): Promise<void> {
  try {
    const css = await loadFontFaceCss(snapshot.fontFamily);
    doc.open();
    doc.write(buildPrintDocument(snapshot, css));
    doc.close();
    await waitForFonts(doc, snapshot.fontFamily);
    channel.post({ type: 'print-job-rendered', jobId } satisfies PrintMessage);
  } catch (error) {
    channel.post({ type: 'print-job-error', jobId, error: error instanceof Error ? error.message : String(error) } satisfies PrintMessage);
  }
}
