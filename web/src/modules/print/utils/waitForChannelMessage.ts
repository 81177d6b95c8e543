import type { WindowChannel } from '../../windows/state/WindowPlatform';

/**
 * The first message on the channel that satisfies the predicate; an error carrying
 * `timeoutMessage` when none comes in time. The listener and the timer go in both cases.
 */
export function waitForChannelMessage<T = unknown>(
  channel: WindowChannel,
  accept: (data: unknown) => boolean,
  timeoutMs: number,
  timeoutMessage: string,
): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const stop = channel.listen((data) => {
      if (!accept(data)) return;
      clearTimeout(timer);
      stop();
      resolve(data as T);
    });
    const timer = setTimeout(() => {
      stop();
      reject(new Error(timeoutMessage));
    }, timeoutMs);
  });
}
