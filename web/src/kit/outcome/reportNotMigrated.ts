import { controlsText } from '../dialogs/controlsText';
import { notify } from '../dialogs/notify';

/** Reports an action of the earlier product generation that was not carried over. */
export function reportNotMigrated(label: string): void {
  notify.info(controlsText('uca.migrationQuestion', { command: label }), controlsText('uca.migrationQuestionTitle'));
}
