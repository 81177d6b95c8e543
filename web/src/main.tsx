import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './index.css';
import { PlaceholderScreen } from './screens/PlaceholderScreen';

const root = document.getElementById('root');
if (root === null) throw new Error('#root missing in index.html');
createRoot(root).render(
  <StrictMode>
    <PlaceholderScreen />
  </StrictMode>,
);
