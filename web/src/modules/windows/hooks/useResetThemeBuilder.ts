import { resetThemeBuilderAndReload } from '../state/currentWindow';

/** The "Vider le cache" reset: detached windows closed, theme builder state removed, reload. */
export function useResetThemeBuilder(): () => Promise<void> {
  return resetThemeBuilderAndReload;
}
