// The documents compiled into the page: the rule documents and development documents of
// dev-docs/, the user guide and its pictures, and the release notes beside this module. Nothing is fetched.
import type { DocumentationCollections } from './state/DocumentationCollections';

export const EMBEDDED_COLLECTIONS: DocumentationCollections = {
  ruleSpecs: import.meta.glob<string>('/dev-docs/4 - Spécifications/42 - Use Cases/**/*.md', { query: '?raw', import: 'default', eager: true }),
  devDocs: import.meta.glob<string>('/dev-docs/4 - Spécifications/41 - Progress/*.md', { query: '?raw', import: 'default', eager: true }),
  userGuide: import.meta.glob<string>('/dev-docs/6 - Manuel Utilisateur/**/*.md', { query: '?raw', import: 'default', eager: true }),
  guidePictures: import.meta.glob<string>('/dev-docs/6 - Manuel Utilisateur/**/*.png', { query: '?url', import: 'default', eager: true }),
  releaseNotes: import.meta.glob<string>('./content/*.md', { query: '?raw', import: 'default', eager: true }),
};
