// The hub library's own log lines can carry the page address of a WebSocket, with the
// session's token as its "access_token" parameter: only warnings and errors are written, and
// any token in them is masked first.
import { type ILogger, LogLevel } from '@microsoft/signalr';

export function redactToken(text: string): string {
  return text.replace(/access_token=[^&\s'"]*/gi, 'access_token=***');
}

export const redactingHubLogger: ILogger = {
  log(level: LogLevel, message: string) {
    if (level < LogLevel.Warning || level === LogLevel.None) return;
    const text = `[SignalR] ${redactToken(message)}`;
    if (level >= LogLevel.Error) console.error(text);
    else console.warn(text);
  },
};
