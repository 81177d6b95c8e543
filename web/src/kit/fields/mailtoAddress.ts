/**
 * The mailto address of an e-mail address, encoded so that "?", "&" or "#" inside it cannot
 * add a subject, a body or recipients to the message ("@" stays readable: it delimits nothing
 * in a mailto address).
 */
export function mailtoAddress(address: string): string {
  return `mailto:${encodeURIComponent(address.trim()).replace(/%40/g, '@')}`;
}
