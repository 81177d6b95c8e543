import './index.css';
import './modules/theme/styles/fonts';
import { loadCore } from './core/loadCore';
import { isPrintHostWindow } from './shell/utils/isPrintHostWindow';
import { startPage } from './shell/utils/startPage';

// The print host loads only what printing needs. Every other window starts fetching and
// compiling the core at once, while its code arrives and the sign-in page draws; whoever
// needs the core waits for that same load (a failure here is reported, and retried, there).
if (isPrintHostWindow()) void startPage();
else {
  loadCore().catch(() => undefined);
  void startPage(import('./shell/utils/installAppServices').then(({ installAppServices }) => installAppServices()));
}
