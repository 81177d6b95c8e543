import type { BannerButton, BannerButtonContext } from '../columns/BannerButton';
import { ACTION_PRIORITY } from './ACTION_PRIORITY';
import type { TableAction } from './TableAction';

/** The edited column's banner buttons as actions of the strip; none without a context. */
export function columnBannerActions(buttons: readonly BannerButton[] | undefined, context: BannerButtonContext | null): TableAction[] {
  if (!buttons || !context) return [];
  return buttons
    .filter((button) => !button.isVisible || button.isVisible(context))
    .map((button) => ({
      id: button.id,
      icon: <span className="text-xs">{button.icon}</span>,
      label: button.tooltip,
      onClick: () => button.onClick(context),
      disabled: button.isEnabled ? !button.isEnabled(context) : false,
      variant: `btn-${button.variant}`,
      priority: ACTION_PRIORITY.COLUMN,
      group: 'custom' as const,
    }));
}
