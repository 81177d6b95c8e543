/**
 * The value the vault snapshot is opened with, a build setting of the page (VITE_VAULT_PASSWORD,
 * 25 characters). The desktop shell derives the snapshot key from it together with a secret of
 * its own that never reaches the page, so this value alone opens nothing. It must keep its value
 * from one release to the next: a snapshot opens only with the value that wrote it.
 */
const configured = (import.meta as { env?: Record<string, string | undefined> }).env?.VITE_VAULT_PASSWORD;

export const VAULT_PASSWORD: string = configured && configured.length > 0 ? configured : 'vorlane-page-vault-2026-01';
