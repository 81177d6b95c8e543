import './index.css';
import './modules/theme/styles/fonts';
import { startPage } from './shell/utils/startPage';

void startPage();
