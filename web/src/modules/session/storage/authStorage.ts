import { AuthStorageService } from './AuthStorageService';
import { LocalStorageAdapter } from './LocalStorageAdapter';

/** This window's storage service. */
export const authStorage = new AuthStorageService(new LocalStorageAdapter());
