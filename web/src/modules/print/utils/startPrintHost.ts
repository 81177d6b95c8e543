import { pagePlatform } from '../../windows/state/pagePlatform';
import type { WindowPlatform } from '../../windows/state/WindowPlatform';
import { PRINT_CHANNEL } from './PRINT_JOB';
import { printMessageType } from './PrintMessage';
import type { PrintSnapshot } from './PrintSnapshot';
import { renderPrintJob } from './renderPrintJob';

const started = new WeakSet<WindowPlatform>();

/** The hidden print host: answers every job it is sent, then says it is ready. Once per page. */
export function startPrintHost(platform: WindowPlatform = pagePlatform, doc: Document = document): void {
  if (started.has(platform)) return;
  started.add(platform);
  const channel = platform.channel(PRINT_CHANNEL);
  channel.listen((data) => {
    if (printMessageType(data) !== 'print-job') return;
    const { jobId, parts } = data as { jobId?: unknown; parts?: unknown };
    if (typeof jobId !== 'string' || typeof parts !== 'object' || parts === null) return;
    void renderPrintJob(channel, jobId, parts as PrintSnapshot, doc);
  });
  channel.post({ type: 'print-host-ready' });
}
