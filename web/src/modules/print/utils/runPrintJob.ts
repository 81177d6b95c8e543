import type { DesktopBridge } from '../../../utils/desktopBridge';
import { pagePlatform } from '../../windows/state/pagePlatform';
import type { WindowPlatform } from '../../windows/state/WindowPlatform';
import {
  PRINT_CHANNEL,
  PRINT_HOST_LABEL,
  PRINT_HOST_READY_TIMEOUT_MS,
  PRINT_JOB_RENDER_TIMEOUT_MS,
} from './PRINT_JOB';
import { type PrintMessage, printMessageType } from './PrintMessage';
import type { PrintSnapshot } from './PrintSnapshot';
import { waitForChannelMessage } from './waitForChannelMessage';

const HOST_WINDOW = {
  label: PRINT_HOST_LABEL,
  url: '/?printhost=true',
  title: 'Vorlane2 - Impression',
  width: 900,
  height: 700,
  visible: false,
  skipTaskbar: true,
};

/** Destroys the print host window when there is one; a failure changes nothing for the job. */
async function destroyHost(bridge: DesktopBridge): Promise<void> {
  try {
    const labels = await bridge.invoke('window|get_all_windows', {});
    if (Array.isArray(labels) && labels.includes(PRINT_HOST_LABEL)) await bridge.invoke('window|destroy', { label: PRINT_HOST_LABEL });
  } catch {
    // A host that cannot be destroyed is destroyed by the next job before it opens its own.
  }
}

function newJobId(): string {
  return typeof crypto !== 'undefined' && 'randomUUID' in crypto
    ? crypto.randomUUID()
    : `${Date.now().toString(16)}-${Math.random().toString(16).slice(2)}`;
}

/**
 * One print job: a fresh hidden host, the snapshot handed to it over the print channel, the
 * native silent print of its document (named in the printer's queue `jobName`, its document
 * and number), and the host destroyed whatever happens. Both waits are armed before the event
 * that answers them is caused.
 */
export async function runPrintJob(
  snapshot: PrintSnapshot,
  printerName: string,
  copies: number,
  platform: WindowPlatform = pagePlatform,
  jobName?: string,
): Promise<void> {
  const bridge = platform.desktop();
  if (!bridge) throw new Error("L'impression directe n'est disponible que dans l'application de bureau");
  await destroyHost(bridge);
  const channel = platform.channel(PRINT_CHANNEL);
  try {
    const ready = waitForChannelMessage(
      channel,
      (data) => printMessageType(data) === 'print-host-ready',
      PRINT_HOST_READY_TIMEOUT_MS,
      "La fenêtre d'impression n'a pas démarré",
    );
    try {
      await bridge.invoke('webview|create_webview_window', { options: { ...HOST_WINDOW } });
    } catch {
      // A window that did not open never announces itself: the ready wait reports it.
    }
    await ready;
    const jobId = newJobId();
    const answered = waitForChannelMessage<PrintMessage>(
      channel,
      (data) => {
        const type = printMessageType(data);
        return (type === 'print-job-rendered' || type === 'print-job-error') && (data as { jobId?: unknown }).jobId === jobId;
      },
      PRINT_JOB_RENDER_TIMEOUT_MS,
      "Le document d'impression n'a pas pu être préparé",
    );
    channel.post({ type: 'print-job', jobId, parts: snapshot } satisfies PrintMessage);
    const answer = await answered;
    if (answer.type === 'print-job-error') throw new Error(String(answer.error));
    await bridge.invoke('print_silent', { windowLabel: PRINT_HOST_LABEL, printerName, copies, ...(jobName ? { jobName } : {}) });
  } finally {
    await destroyHost(bridge);
  }
}
