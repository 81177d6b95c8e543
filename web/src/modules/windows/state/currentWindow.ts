// This page's window manager over the real browser and desktop shell, and its operations as
// plain functions for the shell and the session.
import { pagePlatform } from './pagePlatform';
import { WindowManager } from './WindowManager';

export const windowManager = new WindowManager(pagePlatform);

export const claimWindowRole = () => windowManager.claimWindowRole();
export const setWindowRole: WindowManager['setWindowRole'] = (role, slot) => windowManager.setWindowRole(role, slot);
export const getDetachedIndex = () => windowManager.getDetachedIndex();
export const isMainWindow = () => windowManager.isMainWindow();
export const isDetachedWindow = () => windowManager.isDetachedWindow();
export const getWindowSlots = () => windowManager.getWindowSlots();
export const moveTabToWindow: WindowManager['moveTabToWindow'] = (tab, target, cursor, onMoved) =>
  windowManager.moveTabToWindow(tab, target, cursor, onMoved);
export const listenTabTransfers: WindowManager['listenTabTransfers'] = (handler) => windowManager.listenTabTransfers(handler);
export const onMoveTab: WindowManager['onMoveTab'] = (handler) => windowManager.onMoveTab(handler);
export const announceDetachedReady = () => windowManager.announceDetachedReady();
export const reattachTab: WindowManager['reattachTab'] = (tab) => windowManager.reattachTab(tab);
export const destroyDetachedWindows = () => windowManager.destroyDetachedWindows();
export const resetThemeBuilderAndReload = () => windowManager.resetThemeBuilderAndReload();
export const getCursorPosition = () => windowManager.getCursorPosition();
