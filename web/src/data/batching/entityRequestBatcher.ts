// The page side of the record-label batcher: the core gathers the ids screens ask for and
// cuts them into queries; the page runs the flush timer, sends the queries and hands their
// answers back. Each query's own answer decides which ids failed, never the store's shared
// error, which a concurrent query may have set.
import { applyCoreChanges } from '../stores/applyCoreChanges';
import { performRequest } from '../transport/performRequest';
import * as coreOps from '../../core/ops.generated';

const listeners = new Set<() => void>();
let timer: ReturnType<typeof setTimeout> | undefined;
let version = 0;

function arm(delayMs: number | undefined): void {
  if (delayMs === undefined || timer !== undefined) return;
  timer = setTimeout(() => void flush(), delayMs);
}

function batchDone(): void {
  version = coreOps.entityRequestVersion();
  for (const listener of [...listeners]) listener();
}

async function flush(): Promise<void> {
  timer = undefined;
  const started = coreOps.flushEntityRequests();
  applyCoreChanges();
  arm(started.startTimer);
  if (started.batchDone) batchDone();
  await Promise.all(
    started.chunks.map(async (chunk) => {
      const answer = await performRequest(chunk.request, `GET ${chunk.store}`);
      const end = coreOps.finishEntityRequest(chunk.ticket, answer);
      applyCoreChanges();
      arm(end.startTimer);
      if (end.batchDone) batchDone();
    }),
  );
}

export const entityRequestBatcher = {
  /** Asks for the record unless it is cached, under way or known to be missing. */
  requestEntityById(storeName: string, id: string | null | undefined, expandPaths?: string[]): void {
    if (!storeName || !id) return;
    const answer = coreOps.requestEntityById(storeName, id, expandPaths ?? null);
    arm(answer.startTimer);
  },
  /** Whether the server is known not to have that record. */
  isUnavailable(storeName: string, id: string | null | undefined): boolean {
    if (!storeName || !id) return false;
    return coreOps.isUnavailable(storeName, id);
  },
  /** Called after every batch; answers the unsubscribe. */
  subscribe(listener: () => void): () => void {
    listeners.add(listener);
    return () => {
      listeners.delete(listener);
    };
  },
  getVersion(): number {
    return version;
  },
  /**
   * Tests that share one module graph: forgets the armed flush (a fake timer's handle, once its
   * clock is gone, would keep every later request from arming one) and the version.
   */
  resetForTests(): void {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
    version = 0;
  },
};
