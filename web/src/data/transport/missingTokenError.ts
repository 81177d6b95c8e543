/** The text of a request refused before it is sent because nobody is signed in. */
export const MISSING_TOKEN_MESSAGE = "Token d'authentification manquant";

export function missingTokenError(): Error {
  return new Error(MISSING_TOKEN_MESSAGE);
}
