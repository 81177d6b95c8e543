// The documents the documentation harness embeds, chosen by the address: "?library=fixture"
// the small fixture tree, "?library=empty" none, otherwise the page's own.
import { replaceDocumentationCollections } from '../../src/modules/documentation/state/documentationLibrary';
import { EMPTY_COLLECTIONS, FIXTURE_COLLECTIONS } from '../../src/modules/documentation/testing/fixtureCollections';

const choice = new URLSearchParams(window.location.search).get('library');
if (choice === 'fixture') replaceDocumentationCollections(FIXTURE_COLLECTIONS);
else if (choice === 'empty') replaceDocumentationCollections(EMPTY_COLLECTIONS);
