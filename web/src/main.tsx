import './index.css';
import './modules/theme/styles/fonts';
import { installRealtime } from './modules/realtime/state/installRealtime';
import { startPage } from './shell/utils/startPage';

installRealtime();
void startPage();
