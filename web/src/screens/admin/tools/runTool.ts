// Runs a tool on the server: its route and body from the core's catalogue, the POST through
// the action client, and the outcome reported (the counts of a success, the unavailable
// notice of a 501, the refusal's code or status). A network failure or a missing token ends
// the call without a message box.
import i18next from 'i18next';
import { getApiActionService } from '../../../data/actions/getApiActionService';
import { toUcaOutcome } from '../../../data/actions/toUcaOutcome';
import { notify } from '../../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../../kit/outcome/handleUcaOutcome';
import * as coreOps from '../../../modules/admin/coreOps';

const text = (key: string) => i18next.t(key, { ns: 'toolsPage' });

export async function runTool(key: string, values: Record<string, unknown>, label: string): Promise<void> {
  const request = coreOps.toolRequest(key, values);
  if (request === null) {
    notify.error(text('unknownTool'), label);
    return;
  }
  try {
    const answer = await getApiActionService().post(request.route, request.body);
    handleUcaOutcome(toUcaOutcome(answer), {
      label,
      onOk: (data) => notify.success(coreOps.toolReportText(data ?? {}, text('report.line')), text('report.title')),
    });
  } catch (error) {
    console.error(`[runTool] ${key}:`, error);
  }
}
