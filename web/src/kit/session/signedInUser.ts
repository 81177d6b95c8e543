// Who is signed in, as the kit's fields read it (the agency choice, the company's phone
// country). The session module installs its store as the source when it loads; until one is
// installed nobody is signed in.
import { useSyncExternalStore } from 'react';

export interface SignedInUserSource {
  subscribe(listener: () => void): () => void;
  /** The signed-in user's id, null when nobody is signed in. */
  userId(): string | null;
}

const NOBODY: SignedInUserSource = { subscribe: () => () => {}, userId: () => null };
let source = NOBODY;

/** Replaces the source of the signed-in user; answers the one it replaced. */
export function setSignedInUserSource(next: SignedInUserSource): SignedInUserSource {
  const previous = source;
  source = next;
  return previous;
}

/** The signed-in user's id, read again when the source tells of a change. */
export function useSignedInUserId(): string | null {
  return useSyncExternalStore(source.subscribe, source.userId, source.userId);
}
