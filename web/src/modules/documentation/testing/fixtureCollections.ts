// A small documentation tree for tests and harnesses, with one file for each naming rule
// (and files that fit none), keyed as the embedded collections are.
import type { DocumentationCollections } from '../state/DocumentationCollections';

const files = import.meta.glob<string>('./fixtureTree/**/*.md', { query: '?raw', import: 'default', eager: true });

function picked(prefix: string, keyPrefix: string): Record<string, string> {
  return Object.fromEntries(
    Object.entries(files)
      .filter(([path]) => path.startsWith(`./fixtureTree${prefix}`))
      .map(([path, raw]) => [`${keyPrefix}${path.slice(`./fixtureTree${prefix}`.length)}`, raw]),
  );
}

export const FIXTURE_COLLECTIONS: DocumentationCollections = {
  ruleSpecs: picked('/dev-docs/4 - Spécifications/42 - Use Cases/', '/dev-docs/4 - Spécifications/42 - Use Cases/'),
  devDocs: picked('/dev-docs/4 - Spécifications/41 - Progress/', '/dev-docs/4 - Spécifications/41 - Progress/'),
  userGuide: picked('/dev-docs/6 - Manuel Utilisateur/', '/dev-docs/6 - Manuel Utilisateur/'),
  releaseNotes: picked('/content/', './content/'),
};

export const EMPTY_COLLECTIONS: DocumentationCollections = { ruleSpecs: {}, devDocs: {}, userGuide: {}, releaseNotes: {} };
