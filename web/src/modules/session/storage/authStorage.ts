import { isDesktopApp } from '../../../utils/isDesktopApp';
import { AuthStorageService } from './AuthStorageService';
import { LocalStorageAdapter } from './LocalStorageAdapter';
import { VaultStorageAdapter } from './VaultStorageAdapter';

/** This window's storage service: the encrypted vault inside the desktop shell, else the browser. */
export const authStorage = new AuthStorageService(isDesktopApp() ? new VaultStorageAdapter() : new LocalStorageAdapter());
