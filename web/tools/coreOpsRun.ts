// Writes the typed module of the core's operations when imported: the launcher's module runner
// stays open only while this module evaluates, and the core is loaded meanwhile.
import { writeCoreOps } from './coreOps.ts';

export const written = await writeCoreOps();
