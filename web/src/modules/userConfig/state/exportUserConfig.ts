import { toast } from '../../../kit/dialogs/toast';
import { exportJsonFile } from '../../files/utils/exportJsonFile';
import { failureMessage } from '../utils/failureMessage';
import { transferText } from '../utils/transferText';
import { userConfigExportFileName } from '../utils/userConfigExportFileName';
import { buildUserConfigExport } from './buildUserConfigExport';

/**
 * Saves the signed-in user's configuration to a file and says how it ended in a toast, which
 * leaves the work where it was; a cancelled dialog shows nothing.
 */
export async function exportUserConfig(): Promise<void> {
  const title = transferText('label');
  try {
    const file = buildUserConfigExport();
    const saved = await exportJsonFile(userConfigExportFileName(file.exportedAt), file);
    if (!saved) return;
    toast.success(
      transferText('export.done', { views: file.views.length, filters: file.filters.length, configs: Object.keys(file.configs).length }),
      title,
    );
  } catch (error) {
    toast.error(failureMessage(error, transferText('export.failed')), title);
  }
}
