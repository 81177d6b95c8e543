import './index.css';
// The styles of the lists, fields and sheets ride with the shell's sheet although their
// components are fetched later: each style sheet a screen's chunk brought restyled the whole
// document when it arrived, and the first list opened brought four (the components still import
// their own, for the pages that draw them alone).
import './kit/kit.css';
import './modules/tables/components/GenericTable.css';
import './modules/tables/header/TableHeader.css';
import './modules/lines/components/HierarchicalGenericTable.css';
import './modules/lines/components/HierarchyCell.css';
import './kit/cards/GenericCard.css';
import './kit/cards/cardIcons.css';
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
