// How the names of documents become words: "NextMaintenanceMode_v2" reads "Next Maintenance Mode v2".

/** A space before each capital that follows a lower-case letter or a digit; underscores as spaces. */
export function humanizeIdentifier(identifier: string): string {
  return identifier
    .replace(/([a-z0-9])(?=[A-Z])/g, '$1 ')
    .replace(/_/g, ' ')
    .trim();
}

/** First character in upper case, the rest in lower case: DEVIS gives Devis. */
export function capitalizeWord(word: string): string {
  return word.charAt(0).toUpperCase() + word.slice(1).toLowerCase();
}
