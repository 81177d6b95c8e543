import type { UserInfo } from '../state/UserInfo';

/** The trimmed user name, else the trimmed e-mail, else "" (the caller names the unknown). */
export function userDisplayName(user: Pick<UserInfo, 'Username' | 'Email'> | null | undefined): string {
  const name = typeof user?.Username === 'string' ? user.Username.trim() : '';
  if (name !== '') return name;
  return typeof user?.Email === 'string' ? user.Email.trim() : '';
}

/** The first letters of the first two words, upper-case; "?" for an empty name. */
export function userInitials(name: string): string {
  const letters = name
    .split(/\s+/)
    .filter((w) => w !== '')
    .slice(0, 2)
    .map((w) => w[0]!.toUpperCase())
    .join('');
  return letters === '' ? '?' : letters;
}
