import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import i18next from 'i18next';
import './index.css';
import { installStoreMessageBoxes } from './kit/dialogs/installStoreMessageBoxes';
import { initI18n } from './modules/i18n/i18n';
import { UpdateNotice } from './modules/updater/components/UpdateNotice';
import { SessionGate } from './screens/SessionGate';

installStoreMessageBoxes();
const root = document.getElementById('root');
if (root === null) throw new Error('#root missing in index.html');
void initI18n(i18next).then(() =>
  createRoot(root).render(
    <StrictMode>
      <SessionGate />
      <UpdateNotice />
    </StrictMode>,
  ),
);
