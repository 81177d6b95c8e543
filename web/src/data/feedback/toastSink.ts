// Where the data layer's messages for the user go ("Erreur de chargement", "Erreur de
// sauvegarde", "Sauvegarde impossible"). The screen kit's toast service installs itself with
// `toastSink.install`; until then the messages go to the console.
import type { CoreToast } from '../../core/coreTypes';

type Show = (toast: CoreToast) => void;

const toConsole: Show = (toast) => {
  const write = toast.kind === 'error' ? console.error : toast.kind === 'warning' ? console.warn : console.info;
  write(`${toast.title}: ${toast.message}`);
};

let show: Show = toConsole;

export const toastSink = {
  install(next: Show | null): void {
    show = next ?? toConsole;
  },
  show(toast: CoreToast): void {
    show(toast);
  },
  error(message: string, title: string): void {
    show({ kind: 'error', title, message });
  },
};
