import './index.css';
import './modules/theme/styles/fonts';
import { installStoreMessageBoxes } from './kit/dialogs/installStoreMessageBoxes';
import { installRealtime } from './modules/realtime/state/installRealtime';
import { startPage } from './shell/utils/startPage';

installRealtime();
installStoreMessageBoxes();
void startPage();
