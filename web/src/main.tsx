import './index.css';
import './modules/theme/styles/fonts';
import { installStoreMessageBoxes } from './kit/dialogs/installStoreMessageBoxes';
import { installRealtime } from './modules/realtime/state/installRealtime';
import { installFilterSlots } from './modules/filters/state/installFilterSlots';
import { installViewSlots } from './modules/views/state/installViewSlots';
import { startPage } from './shell/utils/startPage';

installRealtime();
installStoreMessageBoxes();
installViewSlots();
installFilterSlots();
void startPage();
