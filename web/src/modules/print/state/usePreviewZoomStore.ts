import { createStore } from '../../../utils/createStore';
import { PREVIEW_ZOOM_STEPS } from './PREVIEW_ZOOM_STEPS';

interface PreviewZoomState {
  zoom: number;
  zoomIn(): void;
  zoomOut(): void;
  resetZoom(): void;
}

function stepIndex(zoom: number): number {
  const at = PREVIEW_ZOOM_STEPS.findIndex((s) => Math.abs(s - zoom) < 0.001);
  return at >= 0 ? at : PREVIEW_ZOOM_STEPS.indexOf(1);
}

/** The zoom of every preview of the window, one step at a time; not kept across reloads. */
export const usePreviewZoomStore = createStore<PreviewZoomState>((store) => {
  const move = (by: number) => {
    const at = Math.min(PREVIEW_ZOOM_STEPS.length - 1, Math.max(0, stepIndex(store.getState().zoom) + by));
    store.setState({ zoom: PREVIEW_ZOOM_STEPS[at] });
  };
  return {
    zoom: 1,
    zoomIn: () => move(1),
    zoomOut: () => move(-1),
    resetZoom: () => store.setState({ zoom: 1 }),
  };
});
