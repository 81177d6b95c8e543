/** The four collections of markdown documents, each a map from path to text. */
export interface DocumentationCollections {
  /** Keys "/dev-docs/4 - Spécifications/42 - Use Cases/<group>/<area>/<id>.md". */
  ruleSpecs: Readonly<Record<string, string>>;
  /** Keys "/dev-docs/4 - Spécifications/41 - Progress/<name>.md". */
  devDocs: Readonly<Record<string, string>>;
  /** Keys "/dev-docs/6 - Manuel Utilisateur/<folder>/<file>.md". */
  userGuide: Readonly<Record<string, string>>;
  /** The guide's pictures, keys "/dev-docs/6 - Manuel Utilisateur/<folder>/<file>.png", values their addresses in the page. */
  guidePictures?: Readonly<Record<string, string>>;
  /** Keys "./content/<version>.md". */
  releaseNotes: Readonly<Record<string, string>>;
}
