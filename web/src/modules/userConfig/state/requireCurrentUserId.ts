import { currentUserId } from './currentUserId';

/** The signed-in user's id; fails with "User not authenticated" when nobody is signed in. */
export function requireCurrentUserId(): string {
  const id = currentUserId();
  if (id === null) throw new Error('User not authenticated');
  return id;
}
