// The names of other users, as the kit shows them (who changed a field meanwhile). The users
// module installs its cache of user records as the source when it loads; until one is
// installed no name is known and the kit names nobody.
import { useEffect, useSyncExternalStore } from 'react';

export interface UserNameSource {
  subscribe(listener: () => void): () => void;
  /** The user's shown name, null while unknown. */
  name(userId: string): string | null;
  /** Asks for the user's record once (a name not yet known). */
  request(userId: string): void;
}

const NONE: UserNameSource = { subscribe: () => () => {}, name: () => null, request: () => {} };
let source = NONE;

/** Replaces the source of user names; answers the one it replaced. */
export function setUserNameSource(next: UserNameSource): UserNameSource {
  const previous = source;
  source = next;
  return previous;
}

/** The user's shown name when known (asked for when not), null otherwise. */
export function userNameOf(userId: string | null | undefined): string | null {
  return userId ? source.name(userId) : null;
}

/** The user's shown name, read again as names arrive; asked for once when not known. */
export function useUserName(userId: string | null | undefined): string | null {
  const read = () => userNameOf(userId);
  const name = useSyncExternalStore(source.subscribe, read, read);
  useEffect(() => {
    if (userId && name === null) source.request(userId);
  }, [userId, name]);
  return name;
}
