// The work done once before the root view is mounted (a detached window's theme and language,
// the languages, the appearance), then the root view of this window.
import i18next from 'i18next';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { initI18n } from '../../modules/i18n/i18n';
import { syncCoreLanguage } from '../../modules/i18n/syncCoreLanguage';
import { followOtherWindowsLanguage } from '../../modules/i18n/utils/followOtherWindowsLanguage';
import { applyAppearance, readAppearance } from '../../modules/theme/utils/appearance';
import { followOtherWindowsAppearance } from '../../modules/theme/utils/themeChoice';
import { isDesktopApp } from '../../utils/isDesktopApp';
import { AppRoot } from '../components/AppRoot';
import { PrintHostRoot } from '../components/PrintHostRoot';
import { applyViewportFixes } from './applyViewportFixes';
import { registerShellScreens } from './registerShellScreens';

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

export async function startPage(): Promise<void> {
  const params = new URLSearchParams(window.location.search);
  takeDetachedWindowChoices(params);
  applyAppearance(readAppearance());
  followOtherWindowsAppearance();
  if (isDesktopApp()) {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', applyViewportFixes, { once: true });
    else applyViewportFixes();
  }
  registerShellScreens();
  const root = document.getElementById('root');
  if (root === null) throw new Error('#root missing in index.html');
  await initI18n(i18next);
  syncCoreLanguage(i18next);
  followOtherWindowsLanguage(i18next);
  const printHost = isDesktopApp() && params.has('printhost');
  createRoot(root).render(<StrictMode>{printHost ? <PrintHostRoot /> : <AppRoot />}</StrictMode>);
}
