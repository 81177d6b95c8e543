// What the window start-up needs of the window sync channel's snapshots: the main window
// provides the signed-in state for a new detached window's snapshot, a detached window
// receives the first snapshot and applies it. The sync channel registers the real ones.
import type { SessionUser } from '../../session/api/types';

export interface SnapshotAuth {
  user: SessionUser;
  token: string;
  tokenExpires: string | null;
}

export interface WindowSnapshotLike {
  auth?: SnapshotAuth;
  [part: string]: unknown;
}

export interface SnapshotLink {
  setSnapshotAuthProvider(provider: (() => SnapshotAuth | undefined) | null): void;
  onStoreSnapshot(handler: (snapshot: WindowSnapshotLike) => void): () => void;
  applyWindowSnapshot(snapshot: WindowSnapshotLike): void;
}

export const snapshotLink: SnapshotLink = {
  setSnapshotAuthProvider: () => {},
  onStoreSnapshot: () => () => {},
  applyWindowSnapshot: () => {},
};

export function registerSnapshotLink(parts: Partial<SnapshotLink>): void {
  Object.assign(snapshotLink, parts);
}
