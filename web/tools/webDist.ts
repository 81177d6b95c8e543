// Where the built page is taken from: VORLANE_WEB_DIST when set (the test command builds its
// page from a WebAssembly core of its own, into a folder of its own), else web/dist.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

export function webDist(): string {
  const fromEnv = process.env.VORLANE_WEB_DIST;
  return path.resolve(webDir, fromEnv !== undefined && fromEnv !== '' ? fromEnv : 'dist');
}
