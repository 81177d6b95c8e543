// The frameless window's own title bar, inside the desktop shell only: logo, name and version,
// and the minimise, maximise or restore, and close buttons. The bar is a drag region, and a
// double click on it maximises or restores the window.
import { Minus, Square, Copy, X } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { isDesktopApp } from '../../utils/isDesktopApp';
import { AppLogo } from './AppLogo';

const RESIZED_EVENT = 'vorlane://resize';
// Pixels the pointer moves, button down, before the window follows it.
const DRAG_THRESHOLD = 4;

export function WindowTitleBar() {
  if (!isDesktopApp()) return null;
  return <DesktopTitleBar />;
}

function DesktopTitleBar() {
  const { t } = useTranslation('tabs');
  const [isMaximized, setMaximized] = useState(false);
  const [ready, setReady] = useState(false);
  const [version, setVersion] = useState('');

  useEffect(() => {
    const bridge = window.__VORLANE__!;
    let live = true;
    let unlisten: (() => Promise<unknown>) | null = null;
    const readMaximized = () =>
      bridge.invoke('window|is_maximized').then(
        (value) => live && setMaximized(value === true),
        (error: unknown) => console.warn('Title bar: maximised state not read', error),
      );
    (async () => {
      unlisten = await bridge.listen(RESIZED_EVENT, () => void readMaximized());
      try {
        const v = await bridge.invoke('app|version');
        if (live) setVersion(v);
      } catch (error) {
        console.warn('Title bar: version not read', error);
      }
      try {
        const m = await bridge.invoke('window|is_maximized');
        if (live) setMaximized(m === true);
      } catch (error) {
        console.warn('Title bar: maximised state not read', error);
      }
      if (live) setReady(true);
    })().catch((error: unknown) => console.error('Title bar set-up failed', error));
    return () => {
      live = false;
      void unlisten?.().catch(() => {});
    };
  }, []);

  const run = (cmd: 'window|minimize' | 'window|maximize' | 'window|unmaximize' | 'window|close') => () =>
    void window.__VORLANE__!.invoke(cmd).catch((error: unknown) => console.error(`Title bar: ${cmd} failed`, error));
  // The window is moved only once the pointer moves with the button down: a move started at
  // the press hands the pointer to the window manager, and the second press of a double click
  // (maximise or restore, as a desktop title bar does) would never reach the page.
  const startDrag = (event: React.MouseEvent) => {
    if (event.button !== 0 || (event.target as HTMLElement).closest('button')) return;
    // The second press of each pair: two double clicks in a row maximise, then restore.
    if (event.detail % 2 === 0) {
      run(isMaximized ? 'window|unmaximize' : 'window|maximize')();
      return;
    }
    const from = { x: event.screenX, y: event.screenY };
    const end = () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', end);
    };
    const move = (e: MouseEvent) => {
      if ((e.buttons & 1) === 0) return end();
      if (Math.abs(e.screenX - from.x) + Math.abs(e.screenY - from.y) < DRAG_THRESHOLD) return;
      end();
      void window.__VORLANE__!.invoke('window|start_dragging').catch(() => {});
    };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', end);
  };
  const button = 'flex h-9 w-11 items-center justify-center transition-colors disabled:opacity-40 hover:bg-base-200';

  return (
    <header
      className="flex h-9 shrink-0 select-none items-center border-b border-base-300 bg-base-100 shadow-sm"
      onMouseDown={startDrag}
      data-testid="window-title-bar"
      data-ready={ready}
    >
      <div className="flex flex-1 items-center gap-2 px-4">
        <AppLogo className="h-5 w-5" />
        <span className="text-sm font-semibold tracking-wide" data-testid="window-title">
          {version ? `Vorlane2 - ${version}` : 'Vorlane2'}
        </span>
        {!ready && <span className="text-xs text-warning">{t('titleBar.initializing')}</span>}
      </div>
      <button type="button" className={button} disabled={!ready} title={t('titleBar.minimize')} onClick={run('window|minimize')} data-testid="title-minimize">
        <Minus size={16} />
      </button>
      <button
        type="button"
        className={button}
        disabled={!ready}
        title={isMaximized ? t('titleBar.restore') : t('titleBar.maximize')}
        onClick={run(isMaximized ? 'window|unmaximize' : 'window|maximize')}
        data-testid="title-maximize"
        data-maximized={isMaximized}
      >
        {isMaximized ? <Copy size={14} /> : <Square size={14} />}
      </button>
      <button
        type="button"
        className={`${button} hover:bg-error hover:text-error-content`}
        disabled={!ready}
        title={t('titleBar.close')}
        onClick={run('window|close')}
        data-testid="title-close"
      >
        <X size={16} />
      </button>
    </header>
  );
}
