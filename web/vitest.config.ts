import { availableParallelism } from 'node:os';
import { defineConfig } from 'vitest/config';
import { interfaceTextSplit } from './tools/interfaceTextSplit.ts';

/**
 * Files that keep a module graph of their own: those that mock modules (`vi.mock`) or load
 * them again (`vi.resetModules`), whose mocks and fresh copies must not reach another file;
 * one that installs where the fields' links go, which must not reach another file's fields;
 * one that initialises the shared i18next instance with texts of its own; and those that run
 * in a DOM environment of Vitest's, whose set-up and tear-down replace the globals the other
 * files' DOM (src/kit/testing/installDom.ts) lives on. A new file of these kinds goes here.
 */
const ISOLATED = [
  // vi.mock
  'src/modules/planning/components/calendarChunks.test.ts',
  'src/modules/clientPanels/clientPanels.test.tsx',
  'src/modules/userConfig/components/UserConfigTransferPanel.test.tsx',
  'src/modules/userConfig/state/userConfigTransfer.test.ts',
  'src/modules/activityLog/components/ActionLogPage.test.tsx',
  'src/modules/tabs/utils/askToCloseTab.test.ts',
  'src/modules/realtime/state/requestLogout.test.ts',
  'src/modules/filters/filters.test.tsx',
  'src/modules/print/components/PrinterPicker.test.tsx',
  'src/data/plans/saveFault.test.ts',
  // installs where the fields' links go in place of the workspace's navigation
  'src/kit/search/smartCombobox.test.tsx',
  // vi.resetModules
  'src/modules/session/state/useSessionRecovery.test.ts',
  'src/modules/updater/components/UpdateNotice.test.tsx',
  'src/modules/updater/state/useUpdater.test.ts',
  'src/modules/tabs/state/windowTabRegistry.test.ts',
  'src/modules/session/state/useAuthStore.test.ts',
  'src/modules/documentation/uclViewerStore.test.ts',
  'src/utils/desktopDetection.test.ts',
  // initialises the shared translation service with two texts of its own
  'src/modules/tables/editing/tableText.test.ts',
  // switches the shared translation service's language
  'src/kit/texts/unreachableServerText.test.ts',
  // @vitest-environment
  'src/modules/tables/cells/sanitizeHtml.test.ts',
  'src/modules/devPreviews/useRightsPoc.test.tsx',
  'src/modules/documentation/markdown.test.ts',
  'src/modules/print/utils/designationBatch.test.ts',
  'src/kit/dialogs/notify.test.tsx',
  'src/kit/outcome/handleUcaOutcome.test.tsx',
  'tests/cssRuleBuckets.test.ts',
];

// Unit tests, under Node: the core is loaded from its build folder by tools/nodeCore.ts.
export default defineConfig({
  plugins: [interfaceTextSplit()],
  test: {
    environment: 'node',
    // Several files load the WebAssembly core; on a busy two-core machine a first load can
    // take longer than the default five seconds.
    testTimeout: 30_000,
    // A file at a time per core. Vitest's own default keeps a core for itself (one worker on
    // two cores), but its main process is idle once the files are transformed: on two cores
    // the whole run took 175 s with one worker and 111 s with two.
    maxWorkers: availableParallelism(),
    // The calendar library is a Svelte component: run through Vite, which resolves Svelte's
    // browser build for the files that run in a DOM environment, and not Node's server build.
    server: { deps: { inline: ['@event-calendar/core'] } },
    projects: [
      {
        extends: true,
        test: {
          name: 'shared',
          include: ['src/**/*.test.{ts,tsx}', 'tests/**/*.test.ts'],
          exclude: ISOLATED,
          // The files of a worker share one module graph: the core compiled once, React and
          // the page's modules evaluated once, instead of for each file (the whole run on two
          // busy cores: about 110 core-seconds against 240). tests/support/freshDom.ts gives
          // each file a new DOM, tests/support/resetSharedState.ts puts back after each file
          // what the files change in the shared modules. Checked by whole runs in shuffled
          // file orders (--sequence.shuffle.files --sequence.seed=N): a file that fails only
          // after some other file leaves a state to put back here, or goes to ISOLATED.
          isolate: false,
          setupFiles: ['tests/support/freshDom.ts', 'tests/support/resetSharedState.ts'],
        },
      },
      { extends: true, test: { name: 'isolated', include: ISOLATED } },
    ],
  },
});
