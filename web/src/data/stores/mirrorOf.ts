import { StoreMirror } from './StoreMirror';

const mirrors = new Map<string, StoreMirror>();

/** The page's copy of the core store of that endpoint, made on first use. */
export function mirrorOf(entity: string): StoreMirror {
  let mirror = mirrors.get(entity);
  if (!mirror) {
    mirror = new StoreMirror(entity);
    mirrors.set(entity, mirror);
  }
  return mirror;
}

/** The endpoints whose copy has been made. */
export function mirroredEntities(): string[] {
  return [...mirrors.keys()];
}
