import { PREVIEW_RENDER_ALL_EVENT, PREVIEW_RENDER_RELEASE_EVENT } from './PREVIEW_LAYOUT';

const frame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

/** Runs the job while the preview renders every page for real. */
export async function withFullRender<T>(container: HTMLElement, job: () => Promise<T> | T): Promise<T> {
  container.dispatchEvent(new Event(PREVIEW_RENDER_ALL_EVENT));
  try {
    await frame();
    await frame();
    return await job();
  } finally {
    container.dispatchEvent(new Event(PREVIEW_RENDER_RELEASE_EVENT));
  }
}
