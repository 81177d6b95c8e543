// The work done once before the root view is mounted (a detached window's theme and language,
// the languages, the appearance), then the root view of this window. The root view's code is
// fetched while the languages are set up: the print host's alone for the print host, the
// shell's for every other window (which fetches the sign-in page or the workspace it shows).
import i18next from 'i18next';
import { type ComponentType, StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { initI18n, loadScreenTexts } from '../../kit/texts/i18n';
import { syncCoreLanguage } from '../../modules/i18n/syncCoreLanguage';
import { followHostLanguage } from '../../modules/i18n/utils/followHostLanguage';
import { followOtherWindowsLanguage } from '../../modules/i18n/utils/followOtherWindowsLanguage';
import { applyAppearance, readAppearance } from '../../modules/theme/utils/appearance';
import { followOtherWindowsAppearance } from '../../modules/theme/utils/themeChoice';
import { isDesktopApp } from '../../utils/isDesktopApp';
import { applyViewportFixes } from './applyViewportFixes';
import { isPrintHostWindow } from './isPrintHostWindow';

function takeDetachedWindowChoices(params: URLSearchParams): void {
  if (!params.has('detached')) return;
  // A detached window starts in the theme and language of the window that opened it.
  const theme = params.get('theme');
  const lang = params.get('lang');
  try {
    if (theme) {
      document.documentElement.setAttribute('data-theme', theme);
      localStorage.setItem('theme', theme);
    }
    if (lang) localStorage.setItem('vorlane-language', lang);
  } catch {
    // Without storage the address still gave the theme.
  }
}

async function appRoot(): Promise<ComponentType> {
  return (await import('../components/AppRoot')).AppRoot;
}

async function printHostRoot(texts: Promise<unknown>): Promise<ComponentType> {
  // What it prints may show any screen's texts.
  const [root, { startPrintHost }] = await Promise.all([
    import('../components/PrintHostRoot'),
    import('../../modules/print/utils/startPrintHost'),
    texts.then(() => loadScreenTexts(i18next)),
  ]);
  root.registerPrintHostStart(() => startPrintHost());
  return root.PrintHostRoot;
}

/** Starts the window; `services`, when given, is awaited before the root view mounts. */
export async function startPage(services?: Promise<unknown>): Promise<void> {
  const params = new URLSearchParams(window.location.search);
  takeDetachedWindowChoices(params);
  applyAppearance(readAppearance());
  followOtherWindowsAppearance();
  if (isDesktopApp()) {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', applyViewportFixes, { once: true });
    else applyViewportFixes();
  }
  const root = document.getElementById('root');
  if (root === null) throw new Error('#root missing in index.html');
  // The first load carries the texts of the shell, the sign-in page and the board; a tab's
  // screen fetches the others before it draws.
  const texts = initI18n(i18next, { startOnly: true });
  const [Root] = await Promise.all([isPrintHostWindow() ? printHostRoot(texts) : appRoot(), texts, services]);
  syncCoreLanguage(i18next);
  followOtherWindowsLanguage(i18next);
  followHostLanguage(i18next);
  createRoot(root).render(
    <StrictMode>
      <Root />
    </StrictMode>,
  );
}
